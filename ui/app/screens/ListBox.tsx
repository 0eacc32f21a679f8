import { useEffect, useId, useLayoutEffect, useRef, useState } from "preact/hooks";
import { ChevronIcon } from "./icons";
import { InterfaceText } from "../../glyphs";

export interface ListBoxOption<T extends string> {
  value: T;
  label: string;
}

export interface ListBoxProps<T extends string> {
  value: T;
  options: ReadonlyArray<ListBoxOption<T>>;
  onChange: (value: T) => void;
  /** the accessible name; the row's visible label says the same */
  label?: string;
  title?: string;
  /** the button's id, for a `<label for>` beside it */
  id?: string;
  /** marks the choice as one to mend, as an invalid field is marked */
  invalid?: boolean;
}

// below this much room under the button the list opens upwards, where there is more room
const LIST_ROOM_PX = 260;
// letters typed within this long of each other make one prefix to jump to
const TYPED_PREFIX_MS = 800;

/** The first entry from `from` on (then from the top) whose label starts with `prefix`. */
function entryStartingWith(labels: readonly string[], prefix: string, from: number): number {
  const wanted = prefix.toLocaleLowerCase();
  for (let step = 0; step < labels.length; step++) {
    const index = (from + step) % labels.length;
    if (labels[index].toLocaleLowerCase().startsWith(wanted)) return index;
  }
  return -1;
}

/**
 * A drop-down list in the page's own style, right to left: the button shows the chosen entry,
 * and the list it opens is walked with the arrow keys, Home and End, chosen with Enter or a
 * click, and closed without a change by Escape, Tab or a click elsewhere.
 */
export function ListBox<T extends string>(props: ListBoxProps<T>) {
  const { value, options, onChange, label, title, invalid } = props;
  const id = useId();
  const typed = useRef({ text: "", at: 0 });
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(0);
  const [upwards, setUpwards] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLUListElement>(null);

  const chosen = Math.max(
    0,
    options.findIndex((o) => o.value === value),
  );
  const optionId = (index: number) => `${id}-option-${index}`;

  const show = (index: number) => {
    const box = button.current?.getBoundingClientRect();
    const below = box ? window.innerHeight - box.bottom : LIST_ROOM_PX;
    setUpwards(below < LIST_ROOM_PX && (box?.top ?? 0) > below);
    setActive(index);
    setOpen(true);
  };
  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };
  const pick = (index: number) => {
    close(true);
    const option = options[index];
    if (option && option.value !== value) onChange(option.value);
  };

  useLayoutEffect(() => {
    if (!open) return;
    list.current?.focus();
  }, [open]);

  useLayoutEffect(() => {
    if (!open) return;
    const item = list.current?.querySelector<HTMLElement>(`#${CSS.escape(optionId(active))}`);
    item?.scrollIntoView?.({ block: "nearest" });
  }, [open, active]);

  useEffect(() => {
    if (!open) return;
    const outside = (event: PointerEvent) => {
      if (!root.current?.contains(event.target as Node)) close(false);
    };
    document.addEventListener("pointerdown", outside);
    return () => document.removeEventListener("pointerdown", outside);
  }, [open]);

  const onButtonKey = (event: KeyboardEvent) => {
    if (["ArrowDown", "ArrowUp", "Enter", " "].includes(event.key)) {
      event.preventDefault();
      show(chosen);
    }
  };

  // typing a letter or a few moves to the next entry they begin, as in a long list of names
  const jumpToTyped = (key: string) => {
    const now = Date.now();
    const continued = now - typed.current.at < TYPED_PREFIX_MS;
    typed.current = { text: (continued ? typed.current.text : "") + key, at: now };
    const labels = options.map((o) => o.label);
    const start = continued ? active : active + 1;
    const found = entryStartingWith(labels, typed.current.text, start);
    if (found >= 0) setActive(found);
  };

  const onListKey = (event: KeyboardEvent) => {
    const last = options.length - 1;
    const moves: Record<string, number> = {
      ArrowDown: Math.min(last, active + 1),
      ArrowUp: Math.max(0, active - 1),
      Home: 0,
      End: last,
      PageDown: Math.min(last, active + 5),
      PageUp: Math.max(0, active - 5),
    };
    if (event.key in moves) {
      event.preventDefault();
      setActive(moves[event.key]);
    } else if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      pick(active);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      close(true);
    } else if (event.key === "Tab") {
      close(false);
    } else if (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      jumpToTyped(event.key);
    }
  };

  return (
    <div class="list-box" ref={root}>
      <button
        ref={button}
        id={props.id}
        type="button"
        class="list-box-button"
        role="combobox"
        aria-label={label}
        data-hint={title}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-invalid={invalid ? "true" : undefined}
        aria-controls={open ? `${id}-list` : undefined}
        onClick={() => (open ? close(true) : show(chosen))}
        onKeyDown={onButtonKey}
      >
        <InterfaceText class="list-box-value" text={options[chosen]?.label ?? ""} />
        <ChevronIcon size={14} />
      </button>
      {open && (
        <ul
          ref={list}
          id={`${id}-list`}
          class={upwards ? "list-box-list upwards" : "list-box-list"}
          role="listbox"
          aria-label={label}
          tabIndex={-1}
          aria-activedescendant={optionId(active)}
          onKeyDown={onListKey}
        >
          {options.map((option, index) => (
            <li
              key={option.value}
              id={optionId(index)}
              role="option"
              data-value={option.value}
              aria-selected={index === chosen}
              class={index === active ? "active" : undefined}
              onPointerMove={() => setActive(index)}
              onClick={() => pick(index)}
            >
              <InterfaceText text={option.label} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
