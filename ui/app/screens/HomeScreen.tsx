import { useEffect, useRef, useState } from "preact/hooks";
import { PRAYER_EVENTS, type PrayerName } from "../../prayer/day_times";
import {
  formatClockTime,
  formatGregorianDate,
  formatHijriDate,
  PART_SEPARATOR,
  prayerLabel,
} from "../../prayer/format";
import type { CivilDate } from "../../prayer/time";
import type { PrayerPage } from "./prayer_pages";
import {
  markedRows,
  backgroundImage,
  createHomeClock,
  entryWeekday,
  fittedPhotoUrl,
  nextEventLabel,
  THEMES,
} from "../models/home_model";
import { highLatitudeLine } from "../models/high_latitude";
import { nightAfter } from "../models/night";
import { GearIcon, PinIcon } from "./icons";
import { useSettings } from "../services/app_services";
import { QuietDay } from "./QuietDay";
import { SyncNotice } from "./SyncNotice";
import { InterfaceText } from "../../glyphs";
import { Countdown } from "./Countdown";
import { useClock } from "./use_clock";

const MINUTE_MS = 60_000;
const FADE_MS = 600;

/** A background photograph with its caption, as the photograph catalogue supplies it. */
export interface HomePhoto {
  asset: string;
  caption: string;
}

export type PhotoPicker = (theme: PrayerName, today: CivilDate) => HomePhoto | null;

// Set at build time (VITE_DEDICATION_NAME); without a name there is no line to show.
const dedicationName = (): string => String(import.meta.env.VITE_DEDICATION_NAME ?? "").trim();

export interface HomeScreenProps {
  go: (page: PrayerPage) => void;
  /** False while another page of the prayer tab lies on top of this one. */
  shown?: boolean;
  /** False while another tab is in front. */
  tabVisible?: boolean;
  photoFor?: PhotoPicker;
}

export function HomeScreen({ go, shown = true, tabVisible = true, photoFor }: HomeScreenProps) {
  const settings = useSettings();
  const dedication = dedicationName();
  const clock = useRef(createHomeClock()).current;
  const drawn = shown && tabVisible;
  // Prayer times and the city's midnight fall on whole minutes, so the screen is drawn again once a
  // minute, while someone can see it; the countdown turns its own seconds. Hidden, nothing is
  // drawn and no timer runs; showing the window again redraws at once. (The tray tooltip follows
  // the clock on its own, tray_tooltip.ts.)
  const now = useClock(MINUTE_MS, drawn);

  const { day, status } = clock(now, settings);
  const { location, numerals, clock: clockStyle } = settings;
  const colours = THEMES[status.theme];
  const photo = settings.showPhotos && photoFor ? photoFor(status.theme, day.today) : null;
  const viewport = useViewport();
  const marked = markedRows(status, day);
  const highLatitudeText = highLatitudeLine(day.highLatitude);
  const night = settings.showNightTimes ? nightAfter(day.today, day.timeline) : null;
  const zone = day.place.timeZone;
  const timeText = (instant: number) =>
    formatClockTime(instant, { timeZone: zone, numerals, clock: clockStyle });

  return (
    <div class={photo ? "home on-photo" : "home"} style={{ "--highlight": colours.highlight }}>
      <FadingBackground
        image={backgroundImage(
          colours,
          photo && fittedPhotoUrl(photo.asset, viewport.width, viewport.height, viewport.ratio),
        )}
      />
      <header class="home-top">
        <button type="button" class="city-button" onClick={() => go("city")}>
          <PinIcon size={18} />
          <InterfaceText as="span" text={location ? location.name : "اختر مدينتك"} />
        </button>
        <button
          type="button"
          class="round-button"
          aria-label="الإعدادات"
          onClick={() => go("settings")}
        >
          <GearIcon size={20} />
        </button>
      </header>
      <SyncNotice />

      <div class="home-dates">
        {day.hijri && <div class="hijri-line">{formatHijriDate(day.hijri, numerals)}</div>}
        <div class="gregorian-line">{formatGregorianDate(day.today, day.weekday, numerals)}</div>
      </div>

      {location ? (
        <>
          <section class="next-block" aria-live="off">
            <div class="next-label">{nextEventLabel(status.next.event)}</div>
            <div class="next-name">
              {prayerLabel(status.next.event, entryWeekday(status.next, day))}
            </div>
            <div class="next-time">{timeText(status.next.time)}</div>
            <div class="countdown">
              <span class="countdown-word">بعد</span>
              <Countdown target={status.next.time} now={now} active={drawn} numerals={numerals} />
            </div>
          </section>
          <ul class="times-card">
            {PRAYER_EVENTS.map((event) => {
              const classes = [
                event === "sunrise" ? "dimmed" : "",
                event === marked.next ? "next" : "",
                event === marked.current ? "current" : "",
              ];
              return (
                <li
                  key={event}
                  class={classes.join(" ").trim()}
                  aria-current={event === marked.current ? "time" : undefined}
                >
                  <span class="dot" />
                  <span class="row-name">{prayerLabel(event, day.weekday)}</span>
                  <span class="row-time">{timeText(day.times[event]) || "—"}</span>
                </li>
              );
            })}
          </ul>
          <div class="method-line">{"طريقة الحساب: " + day.methodName}</div>
          {highLatitudeText && (
            <InterfaceText
              as="div"
              class="method-line high-latitude-line"
              text={highLatitudeText}
            />
          )}
          {night && (
            <div class="method-line night-line">
              {`منتصف الليل ${timeText(night.midnight)}${PART_SEPARATOR}الثلث الأخير ${timeText(night.lastThird)}`}
            </div>
          )}
          <nav class="home-links" aria-label="صفحات المواقيت">
            <button type="button" onClick={() => go("timetable")}>
              جدول الشهر
            </button>
            <button type="button" onClick={() => go("qibla")}>
              القبلة
            </button>
            <button type="button" onClick={() => go("hijri-calendar")}>
              التقويم الهجري
            </button>
          </nav>
          <QuietDay now={now} />
        </>
      ) : (
        <section class="first-run">
          <InterfaceText as="strong" text="اختر مدينتك أولاً" />
          <InterfaceText as="p" text="المواقيت والأذان تُحسب من مدينتك، وتعمل بعدها بدون إنترنت." />
          <button type="button" class="primary-button" onClick={() => go("city")}>
            اختيار المدينة
          </button>
        </section>
      )}

      {photo && (
        <button type="button" class="photo-caption" onClick={() => go("credits")}>
          <InterfaceText text={photo.caption} />
        </button>
      )}
      {dedication && (
        <InterfaceText as="div" class="dedication" text={`(صدقة جارية عن المرحوم ${dedication})`} />
      )}
    </div>
  );
}

interface Layer {
  id: number;
  image: string;
}

/** The window's size in CSS pixels and its pixel ratio, followed as the window is resized. */
function useViewport() {
  const read = () => ({
    width: window.innerWidth,
    height: window.innerHeight,
    ratio: window.devicePixelRatio,
  });
  const [viewport, setViewport] = useState(read);
  useEffect(() => {
    const update = () => setViewport(read());
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);
  return viewport;
}

/** Cross-fades from the previous background to a new one. */
function FadingBackground({ image }: { image: string }) {
  const [layers, setLayers] = useState<Layer[]>(() => [{ id: 0, image }]);
  const top = layers[layers.length - 1];

  useEffect(() => {
    if (top.image === image) return;
    const id = top.id + 1;
    setLayers((current) => [...current, { id, image }]);
    const timer = setTimeout(
      () => setLayers((current) => current.filter((layer) => layer.id >= id)),
      FADE_MS,
    );
    return () => clearTimeout(timer);
  }, [image]);

  return (
    <div class="home-background" aria-hidden="true">
      {layers.map((layer) => (
        <div
          key={layer.id}
          class={layer.id === 0 ? "" : "entering"}
          style={{ backgroundImage: layer.image }}
        />
      ))}
    </div>
  );
}
