import { useEffect, useState } from "preact/hooks";
import { useQuranServices } from "./quran_services";
import type { QuranData } from "./quran_text";

/** The tab's Quran data if it has arrived; otherwise starts the load and redraws when it lands. */
export function useQuranData(): QuranData | undefined {
  const { loader } = useQuranServices();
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
