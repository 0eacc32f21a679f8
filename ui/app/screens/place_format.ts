import { formatDigits, type Numerals } from "../../prayer/format";

/** "٥٩٫٩١ شمالاً، ١٠٫٧٥ شرقاً": two decimals, the side in words, no sign. */
export function formatCoordinates(
  place: { latitude: number; longitude: number },
  numerals: Numerals,
): string {
  const part = (value: number, positive: string, negative: string) => {
    const text = Math.abs(value).toFixed(2);
    const decimal = numerals === "arab" ? text.replace(".", "٫") : text;
    return `${formatDigits(decimal, numerals)} ${value < 0 ? negative : positive}`;
  };
  return `${part(place.latitude, "شمالاً", "جنوباً")}، ${part(place.longitude, "شرقاً", "غرباً")}`;
}
