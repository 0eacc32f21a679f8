import { describe, expect, it } from "vitest";
import { readCustomPlace, readDecimal, type CustomPlaceForm } from "./custom_place";

describe("readDecimal", () => {
  it.each<[string, number]>([
    ["59.91", 59.91],
    ["59,91", 59.91],
    ["٥٩٫٩١", 59.91],
    ["٥٩,٩١", 59.91],
    ["۵۹.۹۱", 59.91],
    [" -21.5 ", -21.5],
    ["−21.5", -21.5], // minus sign
    ["+10", 10],
    [".5", 0.5],
    ["12.", 12],
    ["", NaN],
    ["12.3.4", NaN],
    ["1e3", NaN],
    ["N59", NaN],
    ["--1", NaN],
  ])("%j → %d", (text, value) => expect(readDecimal(text)).toBe(value));
});

describe("readCustomPlace", () => {
  const good: CustomPlaceForm = {
    name: "  بيت   الجد ",
    latitude: "٦٣٫٤٣٠٥١",
    longitude: "10,3951",
    timeZone: "Europe/Oslo",
  };

  it("gives a location rounded to four decimals under the fixed id", () => {
    expect(readCustomPlace(good, "NO")).toEqual({
      ok: true,
      location: {
        cityId: "custom",
        name: "بيت الجد",
        latitude: 63.4305,
        longitude: 10.3951,
        country: "NO",
        timeZone: "Europe/Oslo",
      },
    });
  });

  it.each<[Partial<CustomPlaceForm>, Record<string, string>]>([
    [{ name: "   " }, { name: "أدخل اسماً للموقع" }],
    [{ name: "م".repeat(61) }, { name: "الاسم أطول من ٦٠ حرفاً" }],
    [{ latitude: "" }, { latitude: "أدخل خط العرض" }],
    [{ latitude: "٩٠٫٥" }, { latitude: "خط العرض لا يتجاوز ٩٠ شمالاً أو جنوباً" }],
    [{ longitude: "-180.01" }, { longitude: "خط الطول لا يتجاوز ١٨٠ شرقاً أو غرباً" }],
    [{ longitude: "abc" }, { longitude: "اكتب خط الطول رقماً، مثل ٢١٫٤٢" }],
    [{ timeZone: "" }, { timeZone: "اختر المنطقة الزمنية" }],
    [{ timeZone: "Mars/Olympus" }, { timeZone: "اختر المنطقة الزمنية" }],
    [
      { name: "", latitude: "x", timeZone: "" },
      {
        name: "أدخل اسماً للموقع",
        latitude: "اكتب خط العرض رقماً، مثل ٢١٫٤٢",
        timeZone: "اختر المنطقة الزمنية",
      },
    ],
  ])("refuses %j with a reason per field", (change, errors) => {
    expect(readCustomPlace({ ...good, ...change })).toEqual({ ok: false, errors });
  });

  it("takes the edges of the ranges", () => {
    const edge = readCustomPlace({ ...good, latitude: "-90", longitude: "180" });
    expect(edge.ok && [edge.location.latitude, edge.location.longitude]).toEqual([-90, 180]);
  });
});
