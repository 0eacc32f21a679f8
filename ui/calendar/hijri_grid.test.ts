import { describe, expect, it } from "vitest";
import { hijriGrid, occasionsOf, type Occasion } from "./hijri_grid";

const NOWHERE = { year: 1900, month: 1, day: 1 };

describe("occasions", () => {
  it.each<[string, number, number, Occasion[]]>([
    ["1 Muharram", 1, 1, ["new-year"]],
    ["9 Muharram", 1, 9, ["tasua"]],
    ["10 Muharram", 1, 10, ["ashura"]],
    ["13 Safar", 2, 13, ["white-days"]],
    ["15 Rajab", 7, 15, ["white-days"]],
    ["16 Rajab", 7, 16, []],
    ["1 Ramadan", 9, 1, ["ramadan-start"]],
    ["14 Ramadan", 9, 14, ["white-days"]],
    ["20 Ramadan", 9, 20, []],
    ["21 Ramadan", 9, 21, ["last-ten"]],
    ["30 Ramadan", 9, 30, ["last-ten"]],
    ["1 Shawwal", 10, 1, ["eid-fitr"]],
    ["9 Dhu al-Hijjah", 12, 9, ["arafah"]],
    ["10 Dhu al-Hijjah", 12, 10, ["eid-adha"]],
    ["11 Dhu al-Hijjah", 12, 11, ["tashriq"]],
    ["13 Dhu al-Hijjah: Tashriq, not a white day", 12, 13, ["tashriq"]],
    ["14 Dhu al-Hijjah", 12, 14, ["white-days"]],
  ])("%s", (_, month, day, occasions) => expect(occasionsOf(month, day, 30)).toEqual(occasions));
});

describe("Hijri month grid", () => {
  it("Ramadan 1446: from Saturday 1 March 2025, 29 days, today marked, its occasions", () => {
    const grid = hijriGrid(
      { kind: "hijri", year: 1446, month: 9 },
      0,
      { year: 2025, month: 3, day: 14 },
      "latn",
    );
    const days = grid.weeks.flat().filter((d) => d !== null);
    expect(days).toHaveLength(29);
    // 1 March 2025 was a Saturday: the first cell of the first week
    expect(grid.weeks[0][0]).toMatchObject({ hijriDay: "1", gregorian: "1 مارس" });
    expect(grid.weeks[3][6]).toMatchObject({ hijriDay: "28", gregorian: "28" });
    expect(grid.weeks[4]).toEqual([days[28], null, null, null, null, null, null]);
    expect(grid.weeks.every((w) => w.length === 7)).toBe(true);
    expect(days.filter((d) => d.today).map((d) => d.hijriDay)).toEqual(["14"]);
    expect(grid.legend).toEqual([
      { occasion: "ramadan-start", days: "1" },
      { occasion: "last-ten", days: "21–29" },
      { occasion: "white-days", days: "13–15" },
    ]);
  });

  it("moves every day by the Hijri adjustment", () => {
    const shown = (adjustment: number) =>
      hijriGrid({ kind: "hijri", year: 1446, month: 12 }, adjustment, NOWHERE, "latn")
        .weeks.flat()
        .filter((d) => d !== null);
    // 10 Dhu al-Hijjah 1446 (Eid al-Adha) is 6 June 2025; a day ahead it falls on 5 June
    expect(shown(0)[9]).toMatchObject({
      date: { year: 2025, month: 6, day: 6 },
      occasions: ["eid-adha"],
    });
    expect(shown(1)[9]).toMatchObject({
      date: { year: 2025, month: 6, day: 5 },
      occasions: ["eid-adha"],
    });
    expect(shown(-2)[9].date).toEqual({ year: 2025, month: 6, day: 8 });
  });

  it("names the Gregorian month where it turns, and shows the user's digits", () => {
    const grid = hijriGrid({ kind: "hijri", year: 1447, month: 1 }, 0, NOWHERE, "arab");
    const days = grid.weeks.flat().filter((d) => d !== null);
    // 1 Muharram 1447 is 26 June 2025
    expect(days[0]).toMatchObject({
      hijriDay: "١",
      gregorian: "٢٦ يونيو",
      occasions: ["new-year"],
    });
    expect(days[5].gregorian).toBe("١ يوليو");
    expect(days[6].gregorian).toBe("٢");
    expect(grid.legend.map((l) => [l.occasion, l.days])).toEqual([
      ["new-year", "١"],
      ["tasua", "٩"],
      ["ashura", "١٠"],
      ["white-days", "١٣–١٥"],
    ]);
  });
});
