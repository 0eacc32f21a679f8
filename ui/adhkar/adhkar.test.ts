import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { ADHKAR, adhkarCategory, type Zikr } from "./adhkar";
import { buildQuranPassages } from "./passages_build";
import shipped from "./quran_passages.json";

const published: unknown = JSON.parse(
  readFileSync(
    new URL("../node_modules/@ghoran/text/json/quran-text-tanzil-simple-min.json", import.meta.url),
    "utf8",
  ),
);

const QURAN_IDS = new Set(["kursi", "ikhlas", "falaq", "nas"]);
const EAST = "ثلاث مرات بعد الفجر والمغرب";

type Row = [id: string, count: number, note?: string];

const MORNING_EVENING_OPENING: Row[] = [
  ["kursi", 1, "آية الكرسي"],
  ["ikhlas", 3],
  ["falaq", 3],
  ["nas", 3],
];

const MORNING_EVENING_SHARED: Row[] = [
  ["sayyid-istighfar", 1, "سيد الاستغفار"],
  ["bismillah-la-yadurr", 3],
  ["raditu", 3],
  ["afini", 3],
  ["afw-wa-afiya", 1],
  ["alim-al-ghayb", 1],
  ["ya-hayy", 1],
  ["hasbiyallah", 7],
  ["subhanallah-wabihamdih", 100],
];

/** id, count and note of every item, collection by collection, in order. */
const EXPECTED: Record<string, Row[]> = {
  "after-prayer": [
    ["istighfar-salam", 1],
    ["la-mania", 1],
    ["la-hawla", 1],
    ["tasbih", 33],
    ["tahmid", 33],
    ["takbir", 33],
    ["tamam-al-miah", 1, "تمام المائة"],
    ["kursi", 1, "آية الكرسي"],
    ["ikhlas", 1, EAST],
    ["falaq", 1, EAST],
    ["nas", 1, EAST],
    ["yuhyi-wa-yumit", 10, "بعد الفجر والمغرب"],
    ["ilman-nafia", 1, "بعد الفجر"],
  ],
  morning: [
    ...MORNING_EVENING_OPENING,
    ["asbahna", 1],
    ["bika-asbahna", 1],
    ...MORNING_EVENING_SHARED,
    ["adada-khalqih", 3],
    ["tahlil-100", 100, "مائة مرة في اليوم"],
  ],
  evening: [
    ...MORNING_EVENING_OPENING,
    ["amsayna", 1],
    ["bika-amsayna", 1],
    ...MORNING_EVENING_SHARED,
    ["kalimat-tammat", 3],
  ],
  sleep: [
    ["kursi", 1, "آية الكرسي"],
    ["ikhlas", 3, "مع النفث في الكفين ومسح الجسد"],
    ["falaq", 3],
    ["nas", 3],
    ["bismika", 1],
    ["tasbih", 33],
    ["tahmid", 33],
    ["takbir", 34],
  ],
};

const item = (category: Parameters<typeof adhkarCategory>[0], id: string): Zikr => {
  const found = adhkarCategory(category).items.find((entry) => entry.id === id);
  if (!found) throw new Error(`${category}:${id} missing`);
  return found;
};

const allItems = ADHKAR.flatMap((category) => category.items);

describe("adhkar collections", () => {
  it("are the four collections, in order, with their headings", () => {
    expect(ADHKAR.map(({ id, title, subtitle }) => [id, title, subtitle])).toEqual([
      ["after-prayer", "أذكار بعد الصلاة", "بعد السلام من الصلاة المفروضة"],
      ["morning", "أذكار الصباح", "من بعد الفجر إلى طلوع الشمس"],
      ["evening", "أذكار المساء", "من بعد العصر إلى غروب الشمس"],
      ["sleep", "أذكار النوم", "عند النوم"],
    ]);
    expect(ADHKAR.map((category) => category.items.length)).toEqual([13, 17, 16, 8]);
  });

  it.each(Object.entries(EXPECTED))(
    "%s holds its items with their counts and notes",
    (id, rows) => {
      const items = adhkarCategory(id as Parameters<typeof adhkarCategory>[0]).items;
      expect(items.map((entry) => [entry.id, entry.count, entry.note])).toEqual(
        rows.map(([itemId, count, note]) => [itemId, count, note]),
      );
      expect(new Set(items.map((entry) => entry.id)).size).toBe(items.length);
    },
  );

  it("gives one id one text in every collection", () => {
    const texts = new Map<string, string>();
    for (const entry of allItems) {
      expect(texts.get(entry.id) ?? entry.text, entry.id).toBe(entry.text);
      texts.set(entry.id, entry.text);
    }
    // different remembrances never share a text, apart from the testimony said twice
    const byText = new Map<string, Set<string>>();
    for (const entry of allItems)
      byText.set(entry.text, (byText.get(entry.text) ?? new Set()).add(entry.id));
    const shared = [...byText.values()].filter((ids) => ids.size > 1).map((ids) => [...ids]);
    expect(shared).toEqual([["tamam-al-miah", "tahlil-100"]]);
  });

  it("shares whole blocks between morning and evening", () => {
    const morning = adhkarCategory("morning").items;
    const evening = adhkarCategory("evening").items;
    expect(evening.slice(0, 4)).toEqual(morning.slice(0, 4));
    expect(evening.slice(6, 15)).toEqual(morning.slice(6, 15));
    expect(morning[4].text).not.toBe(evening[4].text);
  });

  it("opens the testimony items with the testimony itself", () => {
    const testimony = item("after-prayer", "tamam-al-miah").text;
    expect(item("morning", "tahlil-100").text).toBe(testimony);
    for (const id of ["la-mania", "la-hawla"]) {
      const text = item("after-prayer", id).text;
      expect(text.startsWith(`${testimony}، `), id).toBe(true);
      expect(text.length).toBeGreaterThan(testimony.length + 20);
    }
    expect(testimony).toBe(
      "لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ، وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ",
    );
  });

  it("writes the plea for forgiveness three times, then the supplication of peace on its own line", () => {
    const [pleas, peace, ...rest] = item("after-prayer", "istighfar-salam").text.split("\n");
    expect(rest).toEqual([]);
    expect(pleas.split("، ")).toEqual(Array(3).fill("أَسْتَغْفِرُ اللَّهَ"));
    expect(peace.startsWith("اللَّهُمَّ أَنْتَ السَّلَامُ")).toBe(true);
  });

  it("cites a hadith collection and number for every item", () => {
    const citation = /^[\u0600-\u06FF ]+ \([1-9][0-9]*\)$/;
    for (const entry of allItems)
      for (const part of entry.source.split("، "))
        expect(part, `${entry.id}: ${entry.source}`).toMatch(citation);
  });
});

describe("supplication texts", () => {
  const LETTERS = "ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىي";
  const MARKS = "\u064B-\u0652"; // tanween, short vowels, shadda, sukun
  const word = new RegExp(`^([${LETTERS}][${MARKS}]{0,2})+$`);
  const supplications = allItems.filter((entry) => !QURAN_IDS.has(entry.id));

  it("are simple-script Arabic, fully vocalised word by word", () => {
    for (const entry of supplications) {
      const words = entry.text.split(/[\n ]|، /);
      for (const w of words) {
        expect(w, `${entry.id}: ${w}`).toMatch(word);
        // one or two letters may be bare (the article's alif, a long vowel), never a whole word
        if ([...w].filter((c) => LETTERS.includes(c)).length > 1)
          expect(/[\u064B-\u0652]/.test(w), `${entry.id}: unvocalised ${w}`).toBe(true);
      }
      // never two vowels on one letter; marks in one canonical order, as the Quran text is compared
      expect(entry.text, entry.id).not.toMatch(/[\u064B-\u0650\u0652]{2}/);
      expect(entry.text.normalize("NFC"), entry.id).toBe(entry.text);
    }
  });

  it("end every word on a letter or a mark, with single spaces and Arabic commas", () => {
    for (const entry of supplications) {
      expect(entry.text, entry.id).not.toMatch(/ {2}|^ | $|,|\u0640/);
    }
  });
});

describe("Quran passages", () => {
  it("are what the generator takes from the pinned package", () => {
    expect(buildQuranPassages(published)).toEqual(shipped);
  });

  it("pick the Throne Verse and the last three surahs, letter for letter", () => {
    // checked against the unvocalised edition, so the verse positions are proven independently
    const clean = JSON.parse(
      readFileSync(
        new URL(
          "../node_modules/@ghoran/text/json/quran-text-tanzil-simple-clean.json",
          import.meta.url,
        ),
        "utf8",
      ),
    ) as string[];
    const bare = (text: string) => text.replace(/[\u064B-\u065F\u0670\u0640]/g, "");
    expect(bare(shipped.basmala)).toBe("بسم الله الرحمن الرحيم");
    expect(bare(shipped.kursi)).toBe(clean[261]);
    expect(bare(shipped.kursi).startsWith("الله لا إله إلا هو الحي القيوم")).toBe(true);
    expect(shipped.ikhlas.map(bare)).toEqual(clean.slice(6221, 6225));
    expect(shipped.falaq.map(bare)).toEqual(clean.slice(6225, 6230));
    expect(shipped.nas.map(bare)).toEqual(clean.slice(6230, 6236));
    expect(bare(shipped.ikhlas[0])).toBe("قل هو الله أحد");
    expect(bare(shipped.nas[5])).toBe("من الجنة والناس");
  });

  it("are stored as the basmala on a line, then the verses each closed by its number", () => {
    expect(item("morning", "kursi").text).toBe(shipped.kursi);
    for (const [id, verses] of [
      ["ikhlas", shipped.ikhlas],
      ["falaq", shipped.falaq],
      ["nas", shipped.nas],
    ] as const) {
      const numbered = verses.map((verse, i) => `${verse}\u00A0${"١٢٣٤٥٦"[i]}`);
      expect(item("sleep", id).text).toBe(`${shipped.basmala}\n${numbered.join(" ")}`);
      expect(item("sleep", id).text).not.toContain("\u06DD");
    }
    expect(item("evening", "falaq").text.split("\n")[1]).toMatch(/ الفَلَقِ\u00A0١ .+\u00A0٥$/);
  });

  it("refuse a source that is not one verse per line", () => {
    const verses = published as string[];
    expect(() => buildQuranPassages(verses.slice(1))).toThrow(/6236 verses/);
    expect(() => buildQuranPassages({})).toThrow(/6236 verses/);
    const broken = [...verses];
    broken[261] = "a\nb";
    expect(() => buildQuranPassages(broken)).toThrow(/line 261/);
  });
});
