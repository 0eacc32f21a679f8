// Saved locations the screenshots and the browser cases start from, as the city picker stores
// them.

/** Makkah, as the city picker stores it. */
export const MAKKAH = {
  cityId: "makkah",
  name: "مكة المكرمة",
  latitude: 21.4225,
  longitude: 39.8262,
  country: "SA",
  timeZone: "Asia/Riyadh",
};

/** Cairo, as the city picker stores it. */
export const CAIRO = {
  cityId: "cairo",
  name: "القاهرة",
  latitude: 30.0444,
  longitude: 31.2357,
  country: "EG",
  timeZone: "Africa/Cairo",
};
