// Bundled into the running page by city_picker.desktop.ts: times the places search there, in
// the web view's own script engine with the program's engine settings.
import { indexPlaces, searchPlaces } from "../ui/app/places/place_search";
import { parseWorldPlaces } from "../ui/app/places/world_places_file";

async function timeSearch(url: string, typed: string[], batches: number) {
  const started = performance.now();
  const index = indexPlaces(parseWorldPlaces(await (await fetch(url)).text()));
  const loaded = performance.now() - started;
  const perKeystroke: number[] = [];
  let sink = 0;
  for (let b = 0; b < batches; b++) {
    const start = performance.now();
    // enough keystrokes per batch for the clock's millisecond steps not to matter
    for (let r = 0; r < 10; r++)
      for (const q of typed) sink += searchPlaces(q, index).places.length;
    perKeystroke.push((performance.now() - start) / (10 * typed.length));
  }
  const single = (q: string) => {
    const start = performance.now();
    for (let r = 0; r < 50; r++) sink += searchPlaces(q, index).places.length;
    return (performance.now() - start) / 50;
  };
  const worst = Math.max(...["a", "s", "m", "sa", "ma", "al", "ba"].map(single));
  return { loaded, perKeystroke, worst, sink };
}

(window as unknown as Record<string, unknown>).__timePlaceSearch = timeSearch;
