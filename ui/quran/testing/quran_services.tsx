// Test helper: a Quran tab's own services over the test's bridge, read from the test's local
// storage as it stands, and a way to draw the tab's screens inside them.
import type { VNode } from "preact";
import { DEFAULT_SETTINGS } from "../../app/models/settings";
import type { Bridge } from "../../app/services/bridge";
import type { TestServices } from "../../app/testing/test_services";
import { createQuranServices, QuranServicesProvider, type QuranServices } from "../quran_services";
import { shippedQuranLoader } from "./data_files";

/** Fresh services over an emptied storage, as on a first start, with the text already loaded. */
export function freshQuranServices(bridge: Bridge): QuranServices {
  localStorage.clear();
  return createQuranServices(bridge, shippedQuranLoader());
}

/** Fresh Quran services as on a first start, and the test's settings back at their defaults. */
export function freshQuranTab(services: TestServices): QuranServices {
  const quran = freshQuranServices(services.bridge);
  services.settings.set(structuredClone(DEFAULT_SETTINGS));
  return quran;
}

export const inQuranTab = (quran: QuranServices, ui: VNode) => (
  <QuranServicesProvider value={quran}>{ui}</QuranServicesProvider>
);
