// Drives a drop-down list as a user does: opens it from its button and reads or picks entries.
import { fireEvent, within } from "@testing-library/preact";

function openList(button: HTMLElement): HTMLElement {
  if (button.getAttribute("aria-expanded") !== "true") fireEvent.click(button);
  const list = button.parentElement!.querySelector<HTMLElement>('[role="listbox"]');
  if (!list) throw new Error("the drop-down list did not open");
  return list;
}

/** The entries' labels, in list order; the list is closed again with Escape. */
export function listLabels(button: HTMLElement): string[] {
  const list = openList(button);
  const labels = within(list)
    .getAllByRole("option")
    .map((option) => option.textContent ?? "");
  fireEvent.keyDown(list, { key: "Escape" });
  return labels;
}

/** The value of the entry the list marks as chosen. */
export function listValue(button: HTMLElement): string | null {
  const list = openList(button);
  const value =
    list.querySelector('[role="option"][aria-selected="true"]')?.getAttribute("data-value") ?? null;
  fireEvent.keyDown(list, { key: "Escape" });
  return value;
}

/** Opens the list and clicks the entry whose value is `value`. */
export function chooseEntry(button: HTMLElement, value: string): void {
  const list = openList(button);
  const option = list.querySelector<HTMLElement>(`[role="option"][data-value="${value}"]`);
  if (!option) throw new Error(`no entry ${value}`);
  fireEvent.click(option);
}
