// Test helper: a Quran tab's own services over the test's bridge, read from the test's local
// storage as it stands, and a way to draw the tab's screens inside them.
import type { VNode } from "preact";
import type { Bridge } from "../../app/services/bridge";
import { createQuranServices, QuranServicesProvider, type QuranServices } from "../quran_services";
import { shippedQuranLoader } from "./data_files";

/** Fresh services over an emptied storage, as on a first start, with the text already loaded. */
export function freshQuranServices(bridge: Bridge): QuranServices {
  localStorage.clear();
  return createQuranServices(bridge, shippedQuranLoader());
}

export const inQuranTab = (quran: QuranServices, ui: VNode) => (
  <QuranServicesProvider value={quran}>{ui}</QuranServicesProvider>
);
