// @vitest-environment happy-dom
import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Stepper } from "./Stepper";

afterEach(cleanup);

function renderStepper(value: number, numerals: "arab" | "latn" = "arab") {
  const onChange = vi.fn();
  render(
    <Stepper value={value} min={-30} max={30} unit=" د" onChange={onChange} numerals={numerals} />,
  );
  return {
    onChange,
    shown: () => screen.getByRole("status").textContent,
    plus: screen.getByRole<HTMLButtonElement>("button", { name: "زيادة" }),
    minus: screen.getByRole<HTMLButtonElement>("button", { name: "إنقاص" }),
  };
}

describe("Stepper", () => {
  it.each([
    { value: 0, numerals: "arab", text: "٠" },
    { value: -3, numerals: "arab", text: "\u2212٣ د" },
    { value: 12, numerals: "arab", text: "+١٢ د" },
    { value: -3, numerals: "latn", text: "\u22123 د" },
  ] as const)("shows $value ($numerals) as $text", ({ value, numerals, text }) => {
    expect(renderStepper(value, numerals).shown()).toBe(text);
  });

  it("steps by one and puts plus on the start side", () => {
    const s = renderStepper(5);
    const buttons = screen.getAllByRole("button");
    expect(buttons[0]).toBe(s.plus);
    fireEvent.click(s.plus);
    fireEvent.click(s.minus);
    expect(s.onChange.mock.calls).toEqual([[6], [4]]);
  });

  it.each([
    { value: 30, plus: true, minus: false },
    { value: -30, plus: false, minus: true },
    { value: 99, plus: true, minus: false }, // an out-of-range record shows and steps from the bound
  ])("at $value disables plus: $plus, minus: $minus", ({ value, plus, minus }) => {
    const s = renderStepper(value);
    expect(s.plus.disabled).toBe(plus);
    expect(s.minus.disabled).toBe(minus);
    fireEvent.click(s.plus);
    fireEvent.click(s.minus);
    for (const [next] of s.onChange.mock.calls) expect(Math.abs(next)).toBeLessThanOrEqual(30);
  });
});
