// A place outside the catalogue, in the real program: the custom place typed into its form gets
// its zone proposed from the world's places (read by the web view when the picker opens), is
// stored, drives the core's alarms, and is still the place after a restart. The web view's
// clock takes every zone the places file names.
import { afterEach, expect, test } from "vitest";
import { readFileSync } from "node:fs";
import { parseWorldPlaces } from "../../ui/app/places/world_places_file";
import { SETTINGS_KEY, type SavedLocation } from "../../ui/app/models/settings";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import { Session, startShown } from "./harness/webdriver";
import { typeInto } from "./harness/windows";
import { expectedNextAlarm, endCaseForgetting, nextAlarmInCore } from "./stored_city";

let session: Session | undefined;
afterEach(async () => {
  await endCaseForgetting(session);
  session = undefined;
});

const CABIN: SavedLocation = {
  cityId: "custom",
  name: "Cabin",
  latitude: 63.4305,
  longitude: 10.3951,
  country: "NO",
  timeZone: "Europe/Oslo",
};

const pageText = (selector: string) =>
  session!.execute<string | null>(
    "return document.querySelector(arguments[0])?.textContent ?? null",
    [selector],
  );

test("a custom place typed into its form is stored, drives the alarms and survives a restart", async () => {
  const shown = await startShown([]);
  session = shown.session;
  await session.execute("localStorage.removeItem(arguments[0])", [SETTINGS_KEY]);
  await session.navigate(await session.execute<string>("return location.href"));

  await session.click(".city-button");
  await waitFor(
    "the city picker",
    async () => (await pageText(".custom-place-open .city-name")) === "موقع مخصص",
  );
  await session.click(".custom-place-open");
  await waitFor(
    "the custom place form",
    async () => (await pageText(".custom-place .primary-button")) === "حفظ الموقع",
  );
  for (const [field, text] of [
    ["#custom-name", "Cabin"],
    ["#custom-latitude", "63,4305"],
    ["#custom-longitude", "10.3951"],
  ]) {
    await session.click(field);
    await typeInto(shown.window.id, text);
  }
  // proposed from the nearest listed place, which the web view read from the places file
  await waitFor("the zone proposed from the coordinates", () =>
    session!.execute<boolean>(
      "return document.querySelector('#custom-timeZone').textContent === 'Europe/Oslo'",
    ),
  );
  await session.click(".custom-place .primary-button");
  const stored = await waitFor("the place in the settings", async () => {
    const text = await session!.execute<string | null>(
      "return localStorage.getItem(arguments[0])",
      [SETTINGS_KEY],
    );
    const location = text ? JSON.parse(text).location : null;
    return location?.cityId === "custom" ? location : undefined;
  });
  expect(stored).toEqual(CABIN);

  const next = await nextAlarmInCore(session);
  expect(next).toEqual({ ...expectedNextAlarm(Date.now(), CABIN)!, url: null });
  expect(next.body.startsWith("Cabin، ")).toBe(true);

  await session.end();
  session = undefined;
  await stopEverything();

  session = await Session.start([]);
  await waitFor(
    "the home screen of the stored place",
    async () => (await pageText(".city-button")) === "Cabin",
  );
  expect(await nextAlarmInCore(session)).toEqual({
    ...expectedNextAlarm(Date.now(), CABIN)!,
    url: null,
  });
});

test("the web view's clock takes every zone of the places file", async () => {
  session = await Session.start([]);
  const zones = [
    ...new Set(
      parseWorldPlaces(
        readFileSync(new URL("../../ui/assets/places/world-places.txt", import.meta.url), "utf8"),
      ).places.map((p) => p.timeZone),
    ),
  ];
  const refused = await session.execute<string[]>(
    `return arguments[0].filter((zone) => {
       try { new Intl.DateTimeFormat("en", { timeZone: zone }); return false; }
       catch { return true; } });`,
    [zones],
  );
  expect(zones.length).toBeGreaterThan(300);
  expect(refused).toEqual([]);
  expect(
    await session.execute<boolean>(
      "return Intl.supportedValuesOf('timeZone').includes('Europe/Oslo')",
    ),
  ).toBe(true);
});
