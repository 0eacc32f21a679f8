// A place the user gives by its coordinates: the form's text read into a location, or a clear
// reason per field why it cannot be.
import { formatDigits } from "../../prayer/format";
import { isTimeZone } from "../models/settings_check";
import type { SavedLocation } from "../models/settings_types";

export const CUSTOM_PLACE_ID = "custom";

const NAME_MAX = 60;

export interface CustomPlaceForm {
  name: string;
  latitude: string;
  longitude: string;
  timeZone: string;
}

export type CustomPlaceErrors = Partial<Record<keyof CustomPlaceForm, string>>;

export type CustomPlaceResult =
  { ok: true; location: SavedLocation } | { ok: false; errors: CustomPlaceErrors };

const MINUS = /^[-\u2212\u2013]/;
const NUMBER = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/**
 * A typed number in Latin, Arabic-Indic or Persian digits, with a decimal point, comma or Arabic
 * decimal sign, and an optional sign (a minus sign or dash too); NaN for anything else.
 */
export function readDecimal(text: string): number {
  let t = text.trim().replace(/\s+/g, "");
  t = t
    .replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660))
    .replace(/[\u06F0-\u06F9]/g, (d) => String(d.charCodeAt(0) - 0x6f0));
  t = t.replace(/[٫,]/g, ".").replace(MINUS, "-");
  return NUMBER.test(t) ? Number(t) : Number.NaN;
}

interface Axis {
  key: "latitude" | "longitude";
  label: string;
  limit: number;
  sides: string;
}

const LATITUDE: Axis = { key: "latitude", label: "خط العرض", limit: 90, sides: "شمالاً أو جنوباً" };
const LONGITUDE: Axis = { key: "longitude", label: "خط الطول", limit: 180, sides: "شرقاً أو غرباً" };

function coordinate(form: CustomPlaceForm, axis: Axis, errors: CustomPlaceErrors): number {
  const text = form[axis.key];
  if (text.trim() === "") {
    errors[axis.key] = `أدخل ${axis.label}`;
    return Number.NaN;
  }
  const value = readDecimal(text);
  if (Number.isNaN(value)) errors[axis.key] = `اكتب ${axis.label} رقماً، مثل ٢١٫٤٢`;
  else if (Math.abs(value) > axis.limit)
    errors[axis.key] = `${axis.label} لا يتجاوز ${formatDigits(axis.limit)} ${axis.sides}`;
  return value;
}

/** The form read whole; `country` is the code of the nearest listed place, or "" when unknown. */
export function readCustomPlace(form: CustomPlaceForm, country = ""): CustomPlaceResult {
  const errors: CustomPlaceErrors = {};
  const name = form.name.trim().replace(/\s+/g, " ");
  if (name === "") errors.name = "أدخل اسماً للموقع";
  else if (name.length > NAME_MAX) errors.name = `الاسم أطول من ${formatDigits(NAME_MAX)} حرفاً`;
  const latitude = coordinate(form, LATITUDE, errors);
  const longitude = coordinate(form, LONGITUDE, errors);
  if (!isTimeZone(form.timeZone)) errors.timeZone = "اختر المنطقة الزمنية";
  if (Object.keys(errors).length > 0) return { ok: false, errors };
  return {
    ok: true,
    location: {
      cityId: CUSTOM_PLACE_ID,
      name,
      latitude: Math.round(latitude * 1e4) / 1e4,
      longitude: Math.round(longitude * 1e4) / 1e4,
      country,
      timeZone: form.timeZone,
    },
  };
}
