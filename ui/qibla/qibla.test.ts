import { describe, expect, it } from "vitest";
import { compassPoint, KAABA, qibla } from "./qibla";

type Vector = [number, number, number];

// The course computed another way: with unit vectors. The direction of travel at the start is
// the component of the target's vector across the start's, read against the local east and north.
function vectorCourse(latitude: number, longitude: number): { bearing: number; km: number } {
  const unit = (lat: number, lon: number): Vector => {
    const φ = (lat * Math.PI) / 180;
    const λ = (lon * Math.PI) / 180;
    return [Math.cos(φ) * Math.cos(λ), Math.cos(φ) * Math.sin(λ), Math.sin(φ)];
  };
  const dot = (a: Vector, b: Vector) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const cross = (a: Vector, b: Vector): Vector => [
    a[1] * b[2] - a[2] * b[1],
    a[2] * b[0] - a[0] * b[2],
    a[0] * b[1] - a[1] * b[0],
  ];
  const a = unit(latitude, longitude);
  const b = unit(KAABA.latitude, KAABA.longitude);
  const east = cross([0, 0, 1], a);
  const north = cross(a, east);
  const along = cross(cross(a, b), a); // towards b, in the plane tangent at a
  const bearing = (Math.atan2(dot(along, east), dot(along, north)) * 180) / Math.PI;
  const angle = Math.atan2(Math.hypot(...cross(a, b)), dot(a, b));
  return { bearing: (bearing + 360) % 360, km: angle * 6371.0088 };
}

describe("qibla", () => {
  it.each([
    // Africa
    ["Cairo", 30.0444, 31.2357],
    ["Dakar", 14.7167, -17.4677],
    ["Cape Town", -33.9249, 18.4241],
    ["Lagos", 6.5244, 3.3792],
    // Europe
    ["London", 51.5074, -0.1278],
    ["Istanbul", 41.0082, 28.9784],
    ["Reykjavik", 64.1466, -21.9426],
    // Asia
    ["Jakarta", -6.2088, 106.8456],
    ["Tokyo", 35.6762, 139.6503],
    ["Riyadh", 24.7136, 46.6753],
    ["Madinah", 24.4672, 39.6111],
    // the Americas
    ["New York", 40.7128, -74.006],
    ["Los Angeles", 34.0522, -118.2437],
    ["São Paulo", -23.5505, -46.6333],
    ["Anchorage", 61.2181, -149.9003],
    // Oceania
    ["Sydney", -33.8688, 151.2093],
    ["Auckland", -36.8485, 174.7633],
    // Antarctica
    ["McMurdo", -77.846, 166.676],
    // at the poles every course leaves along a meridian: due south from the North Pole
    ["near the North Pole", 89.9999, 0],
  ])("%s", (_, latitude, longitude) => {
    const expected = vectorCourse(latitude, longitude);
    const found = qibla({ latitude, longitude });
    const gap = Math.abs(((((found.bearing! - expected.bearing) % 360) + 540) % 360) - 180);
    expect(gap).toBeLessThanOrEqual(0.1);
    expect(Math.abs(found.distanceKm - expected.km)).toBeLessThan(1);
  });

  it.each([
    // well-known figures: the course from these cities as mosques there face it
    [51.5074, -0.1278, 119, "الجنوب الشرقي"],
    [40.7128, -74.006, 58.5, "الشمال الشرقي"],
    [-6.2088, 106.8456, 295, "الشمال الغربي"],
    [30.0444, 31.2357, 136, "الجنوب الشرقي"],
  ])("from %f, %f faces about %f°", (latitude, longitude, about, point) => {
    const { bearing } = qibla({ latitude, longitude });
    expect(Math.abs(bearing! - about)).toBeLessThan(1);
    expect(compassPoint(bearing!)).toBe(point);
  });

  it("has no direction at the Kaaba or at its antipode, and the distances there", () => {
    expect(qibla(KAABA)).toEqual({ bearing: null, distanceKm: 0 });
    const antipode = qibla({ latitude: -KAABA.latitude, longitude: KAABA.longitude - 180 });
    expect(antipode.bearing).toBeNull();
    expect(antipode.distanceKm).toBeCloseTo(Math.PI * 6371.0088, 0);
    // Makkah's own centre, 3 km off: a direction again
    expect(qibla({ latitude: 21.4225, longitude: 39.855 }).bearing).toBeCloseTo(270, 0);
  });

  it("names the nearest compass point, north again just short of 360°", () => {
    expect([0, 22.4, 22.6, 180, 337.6, 359.9].map(compassPoint)).toEqual([
      "الشمال",
      "الشمال",
      "الشمال الشرقي",
      "الجنوب",
      "الشمال",
      "الشمال",
    ]);
  });
});
