import { PRAYER_EVENTS } from "../../../prayer/day_times";
import { DAYS } from "../../../prayer/counted";
import { PRAYER_NAMES } from "../../../prayer/format";
import { METHOD_ORDER, MethodCatalogue, methodForCountry } from "../../../prayer/methods";
import { choiceExplanation, HIGH_LATITUDE_CHOICES } from "../../models/high_latitude";
import type { SavedLocation, Settings } from "../../models/settings";
import { HIJRI_ADJUSTMENT_RANGE, TIME_ADJUSTMENT_RANGE } from "../../models/settings_ranges";
import { CheckRow, ChoiceRow, Section, StepperRow } from "./rows";
import { useSettingsWriters } from "./settings_writers";

/** The first method entry: "auto", named after the method the chosen city's country gets. */
export function autoMethodLabel(location: SavedLocation | null): string {
  return `تلقائي حسب الدولة (${MethodCatalogue[methodForCountry(location?.country)].name})`;
}

export function CalculationSection({ settings }: { settings: Settings }) {
  const { update, setCalc, setAdjustment } = useSettingsWriters();
  const { calc, numerals } = settings;
  const methodOptions = [
    { value: "auto", label: autoMethodLabel(settings.location) },
    ...METHOD_ORDER.map((id) => ({ value: id, label: MethodCatalogue[id].name })),
  ];
  return (
    <Section title="الحساب">
      <ChoiceRow
        label="طريقة الحساب"
        wide
        value={calc.method}
        options={methodOptions}
        onChange={(method) => setCalc({ method })}
      />
      <ChoiceRow
        label="مذهب العصر"
        value={calc.madhab}
        options={[
          { value: "shafi", label: "الجمهور" },
          { value: "hanafi", label: "الحنفي" },
        ]}
        onChange={(madhab) => setCalc({ madhab })}
      />
      <ChoiceRow
        label="قاعدة خطوط العرض العليا"
        hint={choiceExplanation(calc.highLatitudeRule, settings.location)}
        wide
        value={calc.highLatitudeRule}
        options={HIGH_LATITUDE_CHOICES}
        onChange={(highLatitudeRule) => setCalc({ highLatitudeRule })}
      />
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
          {...TIME_ADJUSTMENT_RANGE}
          unit=" د"
          numerals={numerals}
          onChange={(minutes) => setAdjustment(event, minutes)}
        />
      ))}
      <StepperRow
        label="تعديل التاريخ الهجري"
        value={settings.hijriAdjustment}
        {...HIJRI_ADJUSTMENT_RANGE}
        unit={DAYS}
        numerals={numerals}
        onChange={(hijriAdjustment) => update({ hijriAdjustment })}
      />
    </Section>
  );
}
