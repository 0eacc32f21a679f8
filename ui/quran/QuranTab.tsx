import { useState } from "preact/hooks";
import { StorageNotice, type StorageTexts } from "../app/screens/StorageNotice";
import { QuranLibrary } from "./QuranLibrary";
import { QuranReader } from "./QuranReader";
import { QuranServicesProvider, type QuranServices } from "./quran_services";
import type { VerseRef } from "./surahs";
import "./quran.css";

export const QURAN_STORAGE_TEXTS: StorageTexts = {
  unsaved: "تعذّر حفظ علاماتك وموضع قراءتك على هذا الجهاز، فتغييراتك سارية حتى إغلاق نورفيا فقط.",
  setAside: "تعذّرت قراءة علاماتك وموضع قراءتك المحفوظة، فحُفظت نسخة منها جانبًا وبدأ المصحف من أوله.",
};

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
      <StorageNotice
        health={services.reading.health}
        texts={QURAN_STORAGE_TEXTS}
        placement="page"
      />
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
