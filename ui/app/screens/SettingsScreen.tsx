import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import {
  FIVE_PRAYERS,
  PRAYER_EVENTS,
  type CalcSettings,
  type PrayerEvent,
  type PrayerName,
} from "../../prayer/day_times";
import { countPhrase, DAYS, MINUTES } from "../../prayer/counted";
import { formatDigits, PRAYER_NAMES, type Numerals } from "../../prayer/format";
import { METHOD_ORDER, MethodCatalogue, methodForCountry } from "../../prayer/methods";
import type { PrayerPage } from "./prayer_pages";
import { useBridge, useBridgeEvent, useSettings, useSettingsStore } from "../services/app_services";
import { trayPlacePhrase, type Bridge } from "../services/bridge";
import { ChevronIcon, PlayIcon, StopIcon } from "./icons";
import { PageHead } from "./PageHead";
import type {
  AlertSettings,
  PrayerAlert,
  PrayerMode,
  SavedLocation,
  SettingsStore,
} from "../models/settings";
import { choiceExplanation, HIGH_LATITUDE_CHOICES } from "../models/high_latitude";
import { resolveSoundRef } from "../models/sound_catalogue";
import { ListBox as Choice } from "./ListBox";
import { SoundPicker } from "./SoundPicker";
import { Stepper, type StepperProps } from "./Stepper";
import { ShapedText } from "../../glyphs";

// The row names the system the program starts with; a Linux desktop is not "Windows".
function systemName(onMac: boolean): string {
  if (onMac) return "الماك";
  return /windows/i.test(navigator.userAgent) ? "ويندوز" : "النظام";
}

export const MODE_CHOICES: ReadonlyArray<{ value: PrayerMode; label: string }> = [
  { value: "adhan", label: "أذان كامل" },
  { value: "short", label: "أذان مختصر (التكبيرات)" },
  { value: "notification", label: "إشعار فقط" },
  { value: "off", label: "بدون" },
];

export const REMINDER_CHOICES: readonly number[] = [0, 5, 10, 15, 20, 30, 45, 60];

export function reminderLabel(minutes: number, numerals: Numerals): string {
  return minutes === 0 ? "بدون تنبيه قبلها" : `قبلها ${formatDigits(minutes, numerals)} د`;
}

/** The first method entry: "auto", named after the method the chosen city's country gets. */
export function autoMethodLabel(location: SavedLocation | null): string {
  return `تلقائي حسب الدولة (${MethodCatalogue[methodForCountry(location?.country)].name})`;
}

// Each write replaces one sub-record whole, rebuilt from the record current at that moment.
function subRecordWriters(update: SettingsStore["set"]) {
  return {
    setAlerts(change: Partial<AlertSettings>): void {
      update((s) => ({ alerts: { ...s.alerts, ...change } }));
    },
    setPrayerAlert(prayer: PrayerName, change: Partial<PrayerAlert>): void {
      update((s) => ({
        alerts: {
          ...s.alerts,
          prayers: { ...s.alerts.prayers, [prayer]: { ...s.alerts.prayers[prayer], ...change } },
        },
      }));
    },
    setCalc(change: Partial<CalcSettings>): void {
      update((s) => ({ calc: { ...s.calc, ...change } }));
    },
    setAdjustment(event: PrayerEvent, minutes: number): void {
      update((s) => ({
        calc: { ...s.calc, adjustments: { ...s.calc.adjustments, [event]: minutes } },
      }));
    },
  };
}

function ignoreFailure(promise: Promise<unknown>): void {
  // the core reports a missing sound itself; nothing to show here
  promise.catch(() => {});
}

/** Whether an adhan or a preview is playing, as the core last said. */
function useAdhanPlaying(bridge: Bridge): boolean {
  const [playing, setPlaying] = useState(false);
  useEffect(() => {
    let closed = false;
    bridge
      .isAdhanPlaying()
      .then((on) => !closed && setPlaying(on))
      .catch(() => {});
    return () => {
      closed = true;
    };
  }, [bridge]);
  useBridgeEvent("adhan-state", (on) => setPlaying(on === true));
  return playing;
}

/**
 * The start-at-login switch as the desktop will act on it: what the core reads from the entry
 * (gone, hidden, or naming a removed program is off), the stored wish outside the program.
 * Turning it on writes the entry at once for this program.
 */
function useAutostart(bridge: Bridge, wanted: boolean): [boolean, (on: boolean) => void] {
  const [registered, setRegistered] = useState<boolean | undefined>(undefined);
  useEffect(() => {
    let closed = false;
    bridge
      .autostartRegistered()
      .then((on) => !closed && setRegistered(on))
      .catch(() => {});
    return () => {
      closed = true;
    };
  }, [bridge]);
  const apply = (on: boolean) => {
    setRegistered(on);
    bridge
      .applyAutostart(on)
      .then(setRegistered)
      .catch(() => setRegistered(undefined));
  };
  return [registered ?? wanted, apply];
}

function Row(props: {
  label: string;
  hint?: string;
  wide?: boolean;
  /** a drop-down list names itself; a label around it would reopen it on every choice */
  list?: boolean;
  children: ComponentChildren;
}) {
  const { label, hint, wide, list, children } = props;
  const Element = list ? "div" : "label";
  return (
    // long entries get the whole width under the label rather than being cut off
    <Element class={wide ? "row wide" : "row"}>
      <span class="row-label">
        <span>{label}</span>
        {hint && <span class="row-hint">{hint}</span>}
      </span>
      {children}
    </Element>
  );
}

function StepperRow({ label, ...stepper }: StepperProps & { label: string }) {
  return (
    <div class="row" role="group" aria-label={label}>
      <span>{label}</span>
      <Stepper {...stepper} />
    </div>
  );
}

function CheckRow(props: {
  label: string;
  hint?: string;
  checked: boolean;
  onChange: (on: boolean) => void;
}) {
  return (
    <Row label={props.label} hint={props.hint}>
      <input
        type="checkbox"
        checked={props.checked}
        onChange={(e) => props.onChange(e.currentTarget.checked)}
      />
    </Row>
  );
}

function Section({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section>
      <h2 class="section-title">{title}</h2>
      <div class="section">{children}</div>
    </section>
  );
}

export interface SettingsScreenProps {
  back: () => void;
  go: (page: PrayerPage) => void;
  /** whether this build packages photographs; without them the background switch is left out */
  hasPhotos: boolean;
}

/** How long after its prayer an adhkar reminder comes; the alarm builder uses the same delay. */
const ADHKAR_REMINDER_MINUTES = 20;

export function SettingsScreen({ back, go, hasPhotos }: SettingsScreenProps) {
  const s = useSettings();
  const store = useSettingsStore();
  const updateSettings = store.set;
  const { setAlerts, setPrayerAlert, setCalc, setAdjustment } = subRecordWriters(store.set);
  const bridge = useBridge();
  const playing = useAdhanPlaying(bridge);
  const [autostartOn, setAutostart] = useAutostart(bridge, s.autostart);
  const { alerts, calc, numerals } = s;
  const onMac = /mac/i.test(navigator.userAgent);

  const methodOptions = [
    { value: "auto", label: autoMethodLabel(s.location) },
    ...METHOD_ORDER.map((id) => ({ value: id, label: MethodCatalogue[id].name })),
  ];
  const reminderOptions = REMINDER_CHOICES.map((n) => ({
    value: String(n),
    label: reminderLabel(n, numerals),
  }));

  return (
    <div class="page settings">
      <PageHead title="الإعدادات" back={back} />

      <Section title="المدينة">
        <button type="button" class="row" onClick={() => go("city")}>
          <ShapedText face="interface" text={s.location ? s.location.name : "لم تُختر بعد"} />
          <span class="row-value">
            تغيير
            <ChevronIcon size={16} />
          </span>
        </button>
      </Section>

      <Section title="الأذان والتنبيهات">
        <CheckRow
          label="تفعيل التنبيهات"
          checked={alerts.enabled}
          onChange={(enabled) => setAlerts({ enabled })}
        />
        {FIVE_PRAYERS.map((prayer) => {
          const name = PRAYER_NAMES[prayer];
          const alert = alerts.prayers[prayer];
          return (
            <div class="row" key={prayer}>
              <span>{name}</span>
              <span class="row-controls">
                <Choice
                  label={`${name}: تنبيه قبل الصلاة`}
                  title="تنبيه قبل الصلاة"
                  value={String(alert.reminderMinutes ?? 0)}
                  options={reminderOptions}
                  onChange={(v) => setPrayerAlert(prayer, { reminderMinutes: Number(v) })}
                />
                <Choice
                  label={`${name}: نوع التنبيه`}
                  value={alert.mode}
                  options={MODE_CHOICES}
                  onChange={(mode) => setPrayerAlert(prayer, { mode })}
                />
              </span>
            </div>
          );
        })}
        <CheckRow
          label="إشعار عند الشروق"
          checked={alerts.sunrise}
          onChange={(sunrise) => setAlerts({ sunrise })}
        />
        <CheckRow
          label="تذكير بأذكار الصباح"
          hint={`بعد الفجر بـ${countPhrase(ADHKAR_REMINDER_MINUTES, MINUTES, numerals)}`}
          checked={alerts.azkarMorning}
          onChange={(azkarMorning) => setAlerts({ azkarMorning })}
        />
        <CheckRow
          label="تذكير بأذكار المساء"
          hint={`بعد العصر بـ${countPhrase(ADHKAR_REMINDER_MINUTES, MINUTES, numerals)}`}
          checked={alerts.azkarEvening}
          onChange={(azkarEvening) => setAlerts({ azkarEvening })}
        />
      </Section>

      <Section title="الصوت">
        {FIVE_PRAYERS.map((prayer) => (
          <Row key={prayer} label={`صوت أذان ${PRAYER_NAMES[prayer]}`} wide list>
            <SoundPicker
              label={`صوت أذان ${PRAYER_NAMES[prayer]}`}
              value={alerts.adhanSounds[prayer]}
              fajr={prayer === "fajr"}
              onChange={(choice) =>
                setAlerts({ adhanSounds: { ...alerts.adhanSounds, [prayer]: choice } })
              }
            />
          </Row>
        ))}
        <Row label="مستوى الصوت">
          <input
            type="range"
            min="0.1"
            max="1"
            step="0.05"
            value={s.volume}
            onInput={(e) => updateSettings({ volume: Number(e.currentTarget.value) })}
          />
        </Row>
        <div class="row row-controls preview-buttons">
          {playing ? (
            <button
              type="button"
              class="secondary-button"
              onClick={() => ignoreFailure(bridge.stopAdhan())}
            >
              <StopIcon size={16} />
              {" إيقاف"}
            </button>
          ) : (
            <>
              <button
                type="button"
                class="primary-button"
                onClick={() =>
                  ignoreFailure(bridge.playAdhan(resolveSoundRef(alerts.adhanSounds.dhuhr, "full")))
                }
              >
                <PlayIcon size={16} />
                {" تجربة الأذان"}
              </button>
              <button
                type="button"
                class="secondary-button"
                onClick={() =>
                  ignoreFailure(
                    bridge.playAdhan(
                      resolveSoundRef(alerts.shortSound ?? alerts.adhanSounds.dhuhr, "short"),
                    ),
                  )
                }
              >
                <PlayIcon size={16} />
                {" تجربة المختصر"}
              </button>
            </>
          )}
        </div>
      </Section>

      <Section title="التشغيل">
        <CheckRow
          label={"التشغيل تلقائياً مع " + systemName(onMac)}
          hint={"يبدأ مخفياً " + trayPlacePhrase()}
          checked={autostartOn}
          onChange={(autostart) => {
            setAutostart(autostart);
            updateSettings({ autostart });
          }}
        />
        <CheckRow
          label="إظهار النافذة عند الأذان"
          hint="فوق كل البرامج، مع زر «إيقاف الأذان»"
          checked={s.showWindowOnAdhan}
          onChange={(showWindowOnAdhan) => updateSettings({ showWindowOnAdhan })}
        />
      </Section>
      <p class="section-hint">
        {onMac
          ? "زر الإغلاق يخفي النافذة فقط؛ البرنامج يبقى يعمل في شريط القوائم أعلى الشاشة. للخروج: اضغط على الأيقونة هناك بالزر الأيمن ← خروج."
          : "زر الإغلاق (×) يخفي النافذة فقط؛ البرنامج يبقى يعمل بجانب الساعة. للخروج: انقر على الأيقونة بالزر الأيمن ← خروج."}
      </p>

      <Section title="الحساب">
        <Row label="طريقة الحساب" wide list>
          <Choice
            label="طريقة الحساب"
            value={calc.method}
            options={methodOptions}
            onChange={(method) => setCalc({ method })}
          />
        </Row>
        <Row label="مذهب العصر" list>
          <Choice
            label="مذهب العصر"
            value={calc.madhab}
            options={[
              { value: "shafi", label: "الجمهور" },
              { value: "hanafi", label: "الحنفي" },
            ]}
            onChange={(madhab) => setCalc({ madhab })}
          />
        </Row>
        <Row
          label="قاعدة خطوط العرض العليا"
          hint={choiceExplanation(calc.highLatitudeRule, s.location)}
          wide
          list
        >
          <Choice
            label="قاعدة خطوط العرض العليا"
            value={calc.highLatitudeRule}
            options={HIGH_LATITUDE_CHOICES}
            onChange={(highLatitudeRule) => setCalc({ highLatitudeRule })}
          />
        </Row>
        <CheckRow
          label="العشاء ١٢٠ دقيقة في رمضان"
          hint="لأم القرى وقطر"
          checked={calc.ramadanIshaExtension}
          onChange={(ramadanIshaExtension) => setCalc({ ramadanIshaExtension })}
        />
        {PRAYER_EVENTS.map((event) => (
          <StepperRow
            key={event}
            label={"تعديل " + PRAYER_NAMES[event]}
            value={calc.adjustments[event] ?? 0}
            min={-30}
            max={30}
            unit=" د"
            numerals={numerals}
            onChange={(minutes) => setAdjustment(event, minutes)}
          />
        ))}
        <StepperRow
          label="تعديل التاريخ الهجري"
          value={s.hijriAdjustment}
          min={-2}
          max={2}
          unit={DAYS}
          numerals={numerals}
          onChange={(hijriAdjustment) => updateSettings({ hijriAdjustment })}
        />
      </Section>

      <Section title="العرض">
        <Row label="الأرقام" list>
          <Choice
            label="الأرقام"
            value={numerals}
            options={[
              { value: "arab", label: "١٢٣" },
              { value: "latn", label: "123" },
            ]}
            onChange={(value) => updateSettings({ numerals: value })}
          />
        </Row>
        <Row label="نظام الساعة" list>
          <Choice
            label="نظام الساعة"
            value={s.clock}
            options={[
              { value: "12h", label: "١٢ ساعة" },
              { value: "24h", label: "٢٤ ساعة" },
            ]}
            onChange={(clock) => updateSettings({ clock })}
          />
        </Row>
        {hasPhotos && (
          <CheckRow
            label="صور المساجد في الخلفية"
            checked={s.showPhotos}
            onChange={(showPhotos) => updateSettings({ showPhotos })}
          />
        )}
        <CheckRow
          label="منتصف الليل والثلث الأخير تحت المواقيت"
          checked={s.showNightTimes}
          onChange={(showNightTimes) => updateSettings({ showNightTimes })}
        />
        <button type="button" class="row" onClick={() => go("credits")}>
          <span>الحقوق والمصادر</span>
          <ChevronIcon size={16} />
        </button>
      </Section>
    </div>
  );
}
