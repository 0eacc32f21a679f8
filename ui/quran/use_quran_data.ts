import { useEffect, useState } from "preact/hooks";
import { quranLoader, type QuranLoader } from "./load";
import type { QuranData } from "./quran_text";

/** The Quran data if it has arrived; otherwise starts the load and redraws when it lands. */
export function useQuranData(loader: QuranLoader = quranLoader): QuranData | undefined {
  const [data, setData] = useState(loader.loaded);
  useEffect(() => {
    if (data) return;
    let live = true;
    loader.load().then(
      (loaded) => live && setData(loaded),
      // screens keep their loading text; nothing retries until the next start
      (error: unknown) => console.warn("Quran data did not load:", error),
    );
    return () => {
      live = false;
    };
  }, [loader]);
  return data;
}
