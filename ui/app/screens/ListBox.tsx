import { useEffect, useId, useLayoutEffect, useRef, useState } from "preact/hooks";
import { ChevronIcon } from "./icons";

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
}

// below this much room under the button the list opens upwards, where there is more room
const LIST_ROOM_PX = 260;

/**
 * A drop-down list in the page's own style, right to left: the button shows the chosen entry,
 * and the list it opens is walked with the arrow keys, Home and End, chosen with Enter or a
 * click, and closed without a change by Escape, Tab or a click elsewhere.
 */
export function ListBox<T extends string>(props: ListBoxProps<T>) {
  const { value, options, onChange, label, title } = props;
  const id = useId();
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
    }
  };

  return (
    <div class="list-box" ref={root}>
      <button
        ref={button}
        type="button"
        class="list-box-button"
        role="combobox"
        aria-label={label}
        data-hint={title}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? `${id}-list` : undefined}
        onClick={() => (open ? close(true) : show(chosen))}
        onKeyDown={onButtonKey}
      >
        <span class="list-box-value">{options[chosen]?.label}</span>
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
              {option.label}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
