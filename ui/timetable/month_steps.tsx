// The month a page shows and its steps to the months either side, kept within the calendars' range.
import { useState } from "preact/hooks";
import { monthInRange, shiftMonth, type MonthRef } from "./month";

export function useMonthSteps(first: () => MonthRef) {
  const [month, setMonth] = useState<MonthRef>(first);
  /** whether the month `n` months away can be shown */
  const canStep = (n: number) => monthInRange(shiftMonth(month, n));
  const step = (n: number) => {
    if (canStep(n)) setMonth(shiftMonth(month, n));
  };
  return { month, setMonth, step, canStep };
}

type MonthSteps = ReturnType<typeof useMonthSteps>;

/** A button to the month `by` months away, unavailable past the calendars' range. */
export function MonthStepButton(props: { steps: MonthSteps; by: number; label: string }) {
  const { steps, by, label } = props;
  return (
    <button
      type="button"
      class="secondary-button"
      disabled={!steps.canStep(by)}
      onClick={() => steps.step(by)}
    >
      {label}
    </button>
  );
}
