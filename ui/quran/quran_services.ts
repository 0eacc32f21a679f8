// What the Quran tab's screens share, made once per tab and handed down through one context:
// the loader of the text, the reading state and the recitation player and downloads working on it.
import type { Bridge } from "../app/services/bridge";
import { requiredContext } from "../app/services/required_context";
import { createQuranLoader, type QuranLoader } from "./load";
import { createReadingStore, type ReadingStore } from "./reading_state";
import { createRecitation, type Recitation } from "./recitation";

export interface QuranServices extends Recitation {
  loader: QuranLoader;
  reading: ReadingStore;
}

export function createQuranServices(
  bridge: Bridge,
  loader: QuranLoader = createQuranLoader(),
): QuranServices {
  const reading = createReadingStore();
  return { loader, reading, ...createRecitation(bridge, reading) };
}

export const [QuranServicesProvider, useQuranServices] =
  requiredContext<QuranServices>("QuranServicesProvider");
