import { describe, expect, it } from "vitest";
import type { PrayerName } from "../prayer/events";
import { epochDay } from "../prayer/time";
import { imagesById } from "./packaged_photos";
import {
  joinPhotographs,
  OWN_PHOTO_CREDIT,
  PHOTOGRAPHS,
  photoCaption,
  pickBackgroundPhoto,
  type Photograph,
} from "./photographs";

const allImages = Object.fromEntries(PHOTOGRAPHS.map((p) => [p.id, `/assets/${p.id}.jpg`]));
const shipped = joinPhotographs(PHOTOGRAPHS, allImages);

// day numbers: 2025-03-01 is 20148 (even), 2025-03-02 is 20149 (odd)
const EVEN = { year: 2025, month: 3, day: 1 };
const ODD = { year: 2025, month: 3, day: 2 };

const record = (id: string, themes: PrayerName[], source = "Wikimedia Commons"): Photograph => ({
  ...PHOTOGRAPHS[0],
  id,
  themes,
  source,
  author: "Someone",
  license: "CC BY-SA 4.0",
});

describe("pickBackgroundPhoto", () => {
  it("gives each prayer its photograph and alternates Isha by the day number", () => {
    expect(epochDay(2025, 3, 1) % 2).toBe(0);
    const cases: [PrayerName, typeof EVEN, string][] = [
      ["isha", EVEN, "own-01"],
      ["isha", ODD, "own-03"],
      ["fajr", EVEN, "own-02"],
      ["fajr", ODD, "own-02"],
      ["dhuhr", ODD, "own-04"],
      ["asr", EVEN, "own-06"],
      ["maghrib", ODD, "own-05"],
    ];
    for (const [theme, date, id] of cases)
      expect(pickBackgroundPhoto(shipped, theme, date)?.id, `${theme} ${date.day}`).toBe(id);
  });

  it("takes only the program's own photographs while there are any", () => {
    const mixed = [record("open-isha", ["isha"]), record("own-x", ["fajr"], OWN_PHOTO_CREDIT)];
    // the open photograph suits Isha, yet the own one (made for Fajr) is the whole pool
    expect(pickBackgroundPhoto(mixed, "isha", EVEN)?.id).toBe("own-x");
  });

  it("falls back from the theme to untagged photographs, then to the whole pool", () => {
    const untagged = [record("a", ["fajr"]), record("b", []), record("c", [])];
    // no own photographs: the pool is all; none for asr: the two untagged, (5d + 2) mod 2 = 0
    expect(pickBackgroundPhoto(untagged, "asr", EVEN)?.id).toBe("b");
    expect(pickBackgroundPhoto(untagged, "asr", ODD)?.id).toBe("c");
    const tagged = [record("a", ["fajr"]), record("b", ["dhuhr"]), record("c", ["isha"])];
    // (5 * 20148 + 3) mod 3 = 0 and (5 * 20149 + 3) mod 3 = 2
    expect(pickBackgroundPhoto(tagged, "maghrib", EVEN)?.id).toBe("a");
    expect(pickBackgroundPhoto(tagged, "maghrib", ODD)?.id).toBe("c");
  });

  it("finds nothing without photographs, also before 1970", () => {
    expect(pickBackgroundPhoto([], "fajr", EVEN)).toBeNull();
    const two = [record("a", []), record("b", [])];
    expect(pickBackgroundPhoto(two, "isha", { year: 1969, month: 12, day: 31 })?.id).toBe("b");
  });
});

describe("the packaged images", () => {
  it("join the records by id, in catalogue order, dropping records without an image", () => {
    const images = imagesById({
      "/src/credits/images/own-05.jpg": "/assets/own-05-Ab12.jpg",
      "/src/credits/images/own-02.JPEG": "/assets/own-02-Cd34.jpeg",
      "/src/credits/images/stray.jpg": "/assets/stray.jpg",
    });
    const joined = joinPhotographs(PHOTOGRAPHS, images);
    expect(joined.map((p) => [p.id, p.asset])).toEqual([
      ["own-02", "/assets/own-02-Cd34.jpeg"],
      ["own-05", "/assets/own-05-Ab12.jpg"],
    ]);
    expect(joined[0].title).toBe("المسجد الحرام وساعة مكة");
    expect(joinPhotographs(PHOTOGRAPHS, {})).toEqual([]);
  });
});

describe("photoCaption", () => {
  it.each([
    [shipped[3], `ساعة مكة والمسجد الحرام نهاراً — مكة المكرمة، تصوير: ${PHOTOGRAPHS[3].author}`],
    [{ ...shipped[0], place: "" }, `المسجد الحرام ليلاً، تصوير: ${PHOTOGRAPHS[0].author}`],
    [
      { ...record("open", []), title: "مسجد", place: "القاهرة" },
      "مسجد — القاهرة، تصوير: Someone، CC BY-SA 4.0",
    ],
  ])("names %#", (photo, caption) => {
    expect(photoCaption(photo)).toBe(caption);
  });
});
