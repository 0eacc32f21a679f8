// The direction of the Kaaba from a place: the initial course of the great circle through both,
// in degrees clockwise from true north, and the distance along it.
import type { Coordinates } from "../prayer/solar";

export const KAABA: Coordinates = { latitude: 21.4225, longitude: 39.8262 };

/** Mean radius of the Earth (IUGG), km. */
const EARTH_RADIUS_KM = 6371.0088;

/** Closer than this the direction means nothing: the place is at the Kaaba (or its antipode). */
const NO_DIRECTION_KM = 1;

const rad = (deg: number) => (deg * Math.PI) / 180;
const deg = (r: number) => (r * 180) / Math.PI;

export interface Qibla {
  /** 0 ≤ bearing < 360, or null at the Kaaba itself and at its antipode */
  bearing: number | null;
  distanceKm: number;
}

export function qibla(from: Coordinates): Qibla {
  const φ1 = rad(from.latitude);
  const φ2 = rad(KAABA.latitude);
  const Δλ = rad(KAABA.longitude - from.longitude);
  // haversine: stable for short distances
  const h = Math.sin((φ2 - φ1) / 2) ** 2 + Math.cos(φ1) * Math.cos(φ2) * Math.sin(Δλ / 2) ** 2;
  const distanceKm = 2 * EARTH_RADIUS_KM * Math.asin(Math.min(1, Math.sqrt(h)));
  const antipode = Math.PI * EARTH_RADIUS_KM;
  if (distanceKm < NO_DIRECTION_KM || antipode - distanceKm < NO_DIRECTION_KM) {
    return { bearing: null, distanceKm };
  }
  const y = Math.sin(Δλ) * Math.cos(φ2);
  const x = Math.cos(φ1) * Math.sin(φ2) - Math.sin(φ1) * Math.cos(φ2) * Math.cos(Δλ);
  return { bearing: (deg(Math.atan2(y, x)) + 360) % 360, distanceKm };
}

const POINTS = [
  "الشمال",
  "الشمال الشرقي",
  "الشرق",
  "الجنوب الشرقي",
  "الجنوب",
  "الجنوب الغربي",
  "الغرب",
  "الشمال الغربي",
];

/** The nearest of the eight compass points, in words. */
export function compassPoint(bearing: number): string {
  return POINTS[Math.round(bearing / 45) % 8];
}
