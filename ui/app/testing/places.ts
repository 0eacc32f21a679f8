// Saved locations the tests share, each as the city picker stores it.
import type { SavedLocation } from "../models/settings";

export const CAIRO: SavedLocation = {
  cityId: "cairo",
  name: "القاهرة",
  latitude: 30.0444,
  longitude: 31.2357,
  country: "EG",
  timeZone: "Africa/Cairo",
};

/** Oslo from the world places list, where the twilight fails in summer. */
export const OSLO: SavedLocation = {
  cityId: "gn-3143244",
  name: "Oslo",
  latitude: 59.9127,
  longitude: 10.7461,
  country: "NO",
  timeZone: "Europe/Oslo",
};
