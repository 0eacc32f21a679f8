// A month's prayer times on one page, Gregorian or Hijri, ready to print.
import { useMemo, useState } from "preact/hooks";
import "./timetable.css";
import { PART_SEPARATOR, PRAYER_NAMES } from "../prayer/format";
import { PRAYER_EVENTS } from "../prayer/day_times";
import { zonedCivilDate, type CivilDate } from "../prayer/time";
import { DEFAULT_LOCATION } from "../app/models/home_model";
import { ListBox } from "../app/screens/ListBox";
import { PageHead } from "../app/screens/PageHead";
import { useBridge, useSettings } from "../app/services/app_services";
import { prayerCalendar, twelveMonthsFrom, type CalendarTimes } from "./calendar_file";
import { monthDates, monthHolding, type CalendarKind } from "./month";
import { MonthStepButton, useMonthSteps } from "./month_steps";
import { buildTimetable, monthTitle } from "./timetable_rows";
import { InterfaceText } from "../glyphs";

export interface TimetablePageProps {
  back: () => void;
}

const KINDS: ReadonlyArray<{ kind: CalendarKind; label: string }> = [
  { kind: "gregorian", label: "ميلادي" },
  { kind: "hijri", label: "هجري" },
];

/** One of the page's actions; all of them wait while one is under way. */
function ActionButton(props: { label: string; busy: boolean; onClick: () => void }) {
  return (
    <button type="button" class="secondary-button" disabled={props.busy} onClick={props.onClick}>
      <InterfaceText text={props.label} />
    </button>
  );
}

/**
 * A day and its month, the day held to the month's first word: only a month named in two words
 * (جمادى الأولى) breaks, and only when its row needs the room.
 */
function DateText({ text }: { text: string }) {
  const [day, first, ...rest] = text.split(" ");
  return (
    <>
      <span class="date-head">{first === undefined ? day : `${day} ${first}`}</span>
      {rest.length > 0 && ` ${rest.join(" ")}`}
    </>
  );
}

const CALENDAR_TIMES: ReadonlyArray<{ value: CalendarTimes; label: string }> = [
  { value: "zone", label: "بتوقيت المدينة" },
  { value: "utc", label: "بالتوقيت العالمي" },
];

export function TimetablePage({ back }: TimetablePageProps) {
  const settings = useSettings();
  const bridge = useBridge();
  const [status, setStatus] = useState("");
  const [busy, setBusy] = useState(false);
  const [calendarTimes, setCalendarTimes] = useState<CalendarTimes>("zone");
  const place = settings.location ?? DEFAULT_LOCATION;
  const today = zonedCivilDate(Date.now(), place.timeZone);
  const steps = useMonthSteps(() => monthHolding(today, "gregorian", settings.hijriAdjustment));
  const { month, setMonth } = steps;
  const table = useMemo(
    () => buildTimetable(month, place, settings, today),
    [month, place, settings, today.year, today.month, today.day],
  );
  const chooseKind = (kind: CalendarKind) => {
    if (kind !== month.kind) setMonth(monthHolding(today, kind, settings.hijriAdjustment));
  };
  // file names keep ASCII digits whatever digits the page shows
  const fileTitle = `مواقيت الصلاة - ${monthTitle(month, "latn")}`;
  const run = (work: () => Promise<string>) => {
    setBusy(true);
    setStatus("");
    work()
      .then(setStatus, () => setStatus("تعذّر إتمام العملية."))
      .finally(() => setBusy(false));
  };
  const exportCalendar = (dates: readonly CivilDate[], name: string) =>
    run(async () => {
      const content = prayerCalendar({
        dates,
        place,
        settings,
        times: calendarTimes,
        stamp: Date.now(),
      });
      const path = await bridge.saveTextFile(
        {
          name: `${name}.ics`,
          content,
          mimeType: "text/calendar",
          filter: { name: "ملفات التقويم", extensions: ["ics"] },
        },
        "تصدير المواقيت إلى التقويم",
      );
      return path ? `حُفظ ملف التقويم: ${path}` : "";
    });

  return (
    <div class="page timetable-page">
      <div class="no-print">
        <PageHead title="جدول المواقيت الشهري" back={back} />
        <div class="timetable-tools">
          <div class="segmented" role="group" aria-label="التقويم">
            {KINDS.map(({ kind, label }) => (
              <button
                type="button"
                key={kind}
                aria-pressed={month.kind === kind}
                onClick={() => chooseKind(kind)}
              >
                {label}
              </button>
            ))}
          </div>
          <div class="month-steps">
            <MonthStepButton steps={steps} by={-1} label="الشهر السابق" />
            <MonthStepButton steps={steps} by={1} label="الشهر التالي" />
          </div>
        </div>
      </div>

      <header class="timetable-heading">
        <h2>{table.title}</h2>
        <p>{[table.place, table.method, table.madhab].join(PART_SEPARATOR)}</p>
      </header>

      <div class="timetable-actions">
        <ActionButton
          label="طباعة"
          busy={busy}
          onClick={() =>
            run(async () => {
              await bridge.printPage(fileTitle);
              return "";
            })
          }
        />
        <ActionButton
          label="حفظ PDF"
          busy={busy}
          onClick={() =>
            run(async () => {
              const path = await bridge.savePagePdf(`${fileTitle}.pdf`);
              return path ? `حُفظ ملف PDF: ${path}` : "";
            })
          }
        />
        <ActionButton
          label="تصدير الشهر إلى التقويم"
          busy={busy}
          onClick={() => exportCalendar(monthDates(month, settings.hijriAdjustment), fileTitle)}
        />
        <ActionButton
          label="تصدير ١٢ شهرًا"
          busy={busy}
          onClick={() => exportCalendar(twelveMonthsFrom(today), "مواقيت الصلاة - اثنا عشر شهرًا")}
        />
        <span class="calendar-times">
          <span aria-hidden="true">أوقات التقويم</span>
          <ListBox
            label="أوقات التقويم"
            value={calendarTimes}
            options={CALENDAR_TIMES}
            onChange={setCalendarTimes}
          />
        </span>
      </div>
      {status && (
        <InterfaceText as="p" class="timetable-status no-print" role="status" text={status} />
      )}

      <div class="timetable-box">
        <table class="timetable">
          <thead>
            <tr>
              <th scope="col">اليوم</th>
              <th scope="col">{month.kind === "hijri" ? "الهجري" : "الميلادي"}</th>
              <th scope="col">{month.kind === "hijri" ? "الميلادي" : "الهجري"}</th>
              {PRAYER_EVENTS.map((event) => (
                <th scope="col" key={event}>
                  {PRAYER_NAMES[event]}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {table.rows.map((row) => {
              const [first, second] =
                month.kind === "hijri" ? [row.hijri, row.gregorian] : [row.gregorian, row.hijri];
              return (
                <tr
                  key={`${row.date.year}-${row.date.month}-${row.date.day}`}
                  class={row.today ? "today" : undefined}
                  aria-current={row.today ? "date" : undefined}
                >
                  <th scope="row">
                    {row.weekday}
                    {row.note && (
                      <span class="note-mark" data-hint={row.note}>
                        *
                      </span>
                    )}
                  </th>
                  <td class="date">
                    <DateText text={first} />
                  </td>
                  <td class="date second-date">{second ? <DateText text={second} /> : "—"}</td>
                  {row.cells.map((cell) => (
                    <td key={cell.event}>
                      {cell.label !== PRAYER_NAMES[cell.event] && (
                        <span class="cell-label">{cell.label}</span>
                      )}
                      {cell.time || "—"}
                    </td>
                  ))}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>

      {table.notes.length > 0 && (
        <ul class="timetable-notes">
          {table.notes.map((line) => (
            <li key={line}>* {line}</li>
          ))}
        </ul>
      )}
    </div>
  );
}
