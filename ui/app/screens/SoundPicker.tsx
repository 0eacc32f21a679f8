import { useState } from "preact/hooks";
import { useBridge } from "../services/app_services";
import { ListBox } from "./ListBox";
import type { SoundChoice } from "../models/settings";
import { catalogueChoice, shippedSoundId, SOUND_CATALOGUE } from "../models/sound_catalogue";

const FILE = "file";
const PICK = "pick";
const FAJR_PHRASE_MARK = " (فيه الصلاة خير من النوم)";

export interface SoundPickerProps {
  value: SoundChoice;
  onChange: (value: SoundChoice) => void;
  /** Marks the recordings that carry Fajr's own phrase. */
  fajr?: boolean;
  label?: string;
}

/**
 * The list entry that shows a stored choice; the system choice has none of its own. A stored
 * recording that does not ship shows as the one that plays instead.
 */
export function soundEntryValue(value: SoundChoice): string {
  if (value.kind === "bundled") return `bundled:${shippedSoundId(value.id)}`;
  return value.kind;
}

const PICK_TEXT = "اختيار ملف من الجهاز";

/** The open dialog's title: what the list offers, for the setting the list belongs to. */
export const pickDialogTitle = (label?: string) => (label ? `${label}: ${PICK_TEXT}` : PICK_TEXT);

export interface SoundOption {
  value: string;
  label: string;
}

export function soundOptions(value: SoundChoice, fajr: boolean): SoundOption[] {
  const options: SoundOption[] = [];
  for (const sound of SOUND_CATALOGUE.items) {
    const mark = fajr && sound.hasFajrPhrase ? FAJR_PHRASE_MARK : "";
    options.push({ value: `bundled:${sound.id}`, label: sound.title + mark });
  }
  if (value.kind === "file") options.push({ value: FILE, label: value.name });
  options.push({ value: PICK, label: `${PICK_TEXT}…` });
  return options;
}

/** The file name after the last separator of either platform. */
export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/")) + 1);
}

export function SoundPicker({ value, onChange, fajr = false, label }: SoundPickerProps) {
  // bumped to redraw, so a cancelled dialog puts the stored entry back in the list
  const [, setRevision] = useState(0);

  const bridge = useBridge();
  const choose = async (entry: string) => {
    if (entry === PICK) {
      const path = await bridge.pickAudioFile(pickDialogTitle(label)).catch(() => null);
      if (path) onChange({ kind: "file", uri: path, name: fileNameOf(path) });
      else setRevision((n) => n + 1);
      return;
    }
    if (entry.startsWith("bundled:")) {
      const choice = catalogueChoice(entry.slice("bundled:".length));
      if (choice) onChange(choice);
    }
  };

  return (
    <ListBox
      label={label}
      value={soundEntryValue(value)}
      options={soundOptions(value, fajr)}
      onChange={(entry) => void choose(entry)}
    />
  );
}
