// Cairo as the page stores a chosen city in its settings.
import { CITIES } from "../../ui/app/models/cities";

const {
  id: cityId,
  name,
  latitude,
  longitude,
  country,
  timeZone,
} = CITIES.find((c) => c.id === "cairo")!;
export const CAIRO = { cityId, name, latitude, longitude, country, timeZone };
