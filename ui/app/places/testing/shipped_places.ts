// The shipped places file read straight from disk, for tests that need the real list.
import { readUiFile } from "../../../quran/testing/data_files";
import { indexPlaces, type PlaceIndex } from "../place_search";
import { WORLD_PLACES_URL } from "../world_places";
import { parseWorldPlaces, type WorldPlaces } from "../world_places_file";

export const readWorldPlacesText = () => readUiFile(WORLD_PLACES_URL);

let places: WorldPlaces | undefined;
let index: PlaceIndex | undefined;

export function shippedPlaces(): WorldPlaces {
  places ??= parseWorldPlaces(readWorldPlacesText());
  return places;
}

export function shippedPlaceIndex(): PlaceIndex {
  index ??= indexPlaces(shippedPlaces());
  return index;
}
