import { nounAfterDigits, type CountedNoun } from "../../prayer/counted";
import { formatDigits, type Numerals } from "../../prayer/format";
import { InterfaceText } from "../../glyphs";

const MINUS = "\u2212";

export interface StepperProps {
  value: number;
  min: number;
  max: number;
  /** an abbreviation written as it is, or a noun that agrees with the value */
  unit: string | CountedNoun;
  onChange: (value: number) => void;
  numerals?: Numerals;
}

/** "+3", "−3" (U+2212), or the bare zero. */
function signedDigits(value: number, numerals: Numerals): string {
  if (value === 0) return formatDigits(0, numerals);
  return `${value > 0 ? "+" : MINUS}${formatDigits(Math.abs(value), numerals)}`;
}

function unitText(value: number, unit: string | CountedNoun): string {
  return typeof unit === "string" ? unit : " " + nounAfterDigits(Math.abs(value), unit);
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** A signed whole number changed one step at a time; plus sits on the start side. */
export function Stepper({ value, min, max, unit, onChange, numerals = "arab" }: StepperProps) {
  const current = clamp(value, min, max);
  return (
    <span class="stepper">
      <button
        type="button"
        aria-label="زيادة"
        disabled={current >= max}
        onClick={() => onChange(clamp(current + 1, min, max))}
      >
        +
      </button>
      <output>
        {/* isolated left to right so the sign stays before the digits in either numeral set */}
        <bdi dir="ltr">{signedDigits(current, numerals)}</bdi>
        {current === 0 ? "" : <InterfaceText text={unitText(current, unit)} />}
      </output>
      <button
        type="button"
        aria-label="إنقاص"
        disabled={current <= min}
        onClick={() => onChange(clamp(current - 1, min, max))}
      >
        {MINUS}
      </button>
    </span>
  );
}
