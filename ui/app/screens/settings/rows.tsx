// The settings page's building blocks: a titled section and its rows.
import type { ComponentChildren } from "preact";
import { ListBox, type ListBoxProps } from "../ListBox";
import { Stepper, type StepperProps } from "../Stepper";
import { InterfaceText } from "../../../glyphs";

export function Row(props: {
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
        <InterfaceText as="span" text={label} />
        {hint && <InterfaceText class="row-hint" text={hint} />}
      </span>
      {children}
    </Element>
  );
}

/** A row whose control is a drop-down list of the same name. */
export function ChoiceRow<T extends string>({
  label,
  hint,
  wide,
  ...choice
}: Omit<ListBoxProps<T>, "label"> & { label: string; hint?: string; wide?: boolean }) {
  return (
    <Row label={label} hint={hint} wide={wide} list>
      <ListBox label={label} {...choice} />
    </Row>
  );
}

export function StepperRow({ label, ...stepper }: StepperProps & { label: string }) {
  return (
    <div class="row" role="group" aria-label={label}>
      <InterfaceText as="span" text={label} />
      <Stepper {...stepper} />
    </div>
  );
}

export function CheckRow(props: {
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

export function Section({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section>
      <InterfaceText as="h2" class="section-title" text={title} />
      <div class="section">{children}</div>
    </section>
  );
}
