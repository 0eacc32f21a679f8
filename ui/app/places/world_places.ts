// The world's populated places beside the catalogue: read from their text file the first time
// the city picker asks, never at start-up, and kept for the session once read.
import worldPlacesUrl from "../../assets/places/world-places.txt?url";
import type { SavedLocation } from "../models/settings_types";
import { indexPlaces, type PlaceIndex } from "./place_search";
import { parseWorldPlaces, type WorldPlace, type WorldPlaces } from "./world_places_file";

export type { WorldPlace, WorldPlaces } from "./world_places_file";

export const WORLD_PLACES_URL = worldPlacesUrl;

export type TextReader = (url: string) => Promise<string>;

async function fetchText(url: string): Promise<string> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return response.text();
}

/** One shared read of the file; a failed read is forgotten so the next opening tries again. */
export function createWorldPlacesLoader(read: TextReader = fetchText) {
  let pending: Promise<WorldPlaces> | undefined;
  return (): Promise<WorldPlaces> => {
    pending ??= read(WORLD_PLACES_URL)
      .then(parseWorldPlaces)
      .catch((error: unknown) => {
        pending = undefined;
        throw error;
      });
    return pending;
  };
}

const indexes = new WeakMap<WorldPlaces, PlaceIndex>();

/**
 * What gives the places' index: the places read through `loadPlaces` (by default fetched from
 * the page's origin), indexed the first time they are asked for and kept with them.
 */
export function createPlaceIndexLoader(
  loadPlaces: () => Promise<WorldPlaces> = createWorldPlacesLoader(),
): () => Promise<PlaceIndex> {
  return async () => {
    const data = await loadPlaces();
    let index = indexes.get(data);
    if (!index) {
      index = indexPlaces(data);
      indexes.set(data, index);
    }
    return index;
  };
}

/** The record of a chosen listed place as the settings keep it. */
export function worldPlaceLocation(place: WorldPlace): SavedLocation {
  const { id: cityId, name, nameAr, latitude, longitude, country, timeZone } = place;
  return { cityId, name: nameAr || name, latitude, longitude, country, timeZone };
}
