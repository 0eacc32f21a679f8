import { useState } from "preact/hooks";
import { QuranLibrary } from "./QuranLibrary";
import { QuranReader } from "./QuranReader";
import { QuranServicesProvider, type QuranServices } from "./quran_services";
import type { VerseRef } from "./surahs";
import "./quran.css";

/**
 * The library, or the reader at a target. Nothing is built until the tab is first shown, so a
 * start (hidden in the tray above all) never pays for the Quran text.
 */
export function QuranTab({ active, services }: { active: boolean; services: QuranServices }) {
  const [opened, setOpened] = useState(active);
  const [target, setTarget] = useState<VerseRef | null>(null);
  if (active && !opened) setOpened(true);
  if (!opened && !active) return null;
  // a fresh record each time, so opening the same verse again scrolls and highlights again
  const open = (ref: VerseRef) => setTarget({ surah: ref.surah, ayah: ref.ayah });
  return (
    <QuranServicesProvider value={services}>
      {target ? (
        <QuranReader
          target={target}
          open={open}
          back={() => setTarget(null)}
          onPlay={(ref) => void services.player.start(ref.surah, ref.ayah)}
        />
      ) : (
        <QuranLibrary open={open} />
      )}
    </QuranServicesProvider>
  );
}
