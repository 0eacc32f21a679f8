// The Hijri calendar a month at a time, with the user's adjustment and the days Muslims keep.
import { useMemo } from "preact/hooks";
import "./hijri_calendar.css";
import { DEFAULT_LOCATION } from "../app/models/home_model";
import { PageHead } from "../app/screens/PageHead";
import { useSettings } from "../app/services/app_services";
import { WEEKDAY_NAMES } from "../prayer/format";
import { zonedCivilDate } from "../prayer/time";
import { monthHolding } from "../timetable/month";
import { MonthStepButton, useMonthSteps } from "../timetable/month_steps";
import { monthTitle } from "../timetable/timetable_rows";
import { hijriGrid, OCCASION_NAMES } from "./hijri_grid";
import { InterfaceText } from "../glyphs";

export interface HijriCalendarPageProps {
  back: () => void;
}

/** Saturday first, as the grid's columns. */
const COLUMNS = [6, 0, 1, 2, 3, 4, 5].map((d) => WEEKDAY_NAMES[d]);

export function HijriCalendarPage({ back }: HijriCalendarPageProps) {
  const settings = useSettings();
  const { hijriAdjustment, numerals } = settings;
  const place = settings.location ?? DEFAULT_LOCATION;
  const today = zonedCivilDate(Date.now(), place.timeZone);
  const steps = useMonthSteps(() => monthHolding(today, "hijri", hijriAdjustment));
  const { month } = steps;
  const grid = useMemo(
    () => hijriGrid(month, hijriAdjustment, today, numerals),
    [month, hijriAdjustment, numerals, today.year, today.month, today.day],
  );

  return (
    <div class="page hijri-calendar-page">
      <PageHead title="التقويم الهجري" back={back} />
      <div class="calendar-head">
        <MonthStepButton steps={steps} by={-1} label="السابق" />
        <h2>{monthTitle(month, numerals)}</h2>
        <MonthStepButton steps={steps} by={1} label="التالي" />
      </div>
      <table class="hijri-grid">
        <thead>
          <tr>
            {COLUMNS.map((name) => (
              <th scope="col" key={name}>
                {name}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {grid.weeks.map((week, w) => (
            <tr key={w}>
              {week.map((day, d) =>
                day ? (
                  <td
                    key={d}
                    class={
                      [day.today ? "today" : "", ...day.occasions].join(" ").trim() || undefined
                    }
                    aria-current={day.today ? "date" : undefined}
                    data-hint={day.occasions.map((o) => OCCASION_NAMES[o]).join("، ") || undefined}
                  >
                    <span class="hijri-day">{day.hijriDay}</span>
                    <span class="gregorian-day">{day.gregorian}</span>
                  </td>
                ) : (
                  <td key={d} class="outside" />
                ),
              )}
            </tr>
          ))}
        </tbody>
      </table>
      {grid.legend.length > 0 && (
        <ul class="occasions">
          {grid.legend.map(({ occasion, days }) => (
            <li key={occasion} class={occasion}>
              <span class="swatch" />
              <span class="occasion-days">{days}</span>
              <span>{OCCASION_NAMES[occasion]}</span>
            </li>
          ))}
        </ul>
      )}
      {hijriAdjustment !== 0 && (
        <InterfaceText
          as="p"
          class="calendar-note"
          text={`التاريخ معدَّل ${hijriAdjustment > 0 ? "بتقديم" : "بتأخير"} ${
            Math.abs(hijriAdjustment) === 1 ? "يوم" : "يومين"
          } كما في الإعدادات.`}
        />
      )}
    </div>
  );
}
