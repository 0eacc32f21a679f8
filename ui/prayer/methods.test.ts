import { describe, expect, it } from "vitest";
import {
  COUNTRY_METHODS,
  METHOD_ORDER,
  MethodCatalogue,
  methodForCountry,
  resolveMethodId,
  type MethodId,
} from "./methods";

describe("method for a country", () => {
  it.each<[string | undefined | null, MethodId]>([
    ["GB", "mwl"],
    ["gb", "mwl"],
    ["Eg", "egyptian"],
    ["us", "north_america"],
    ["AE", "dubai"],
    ["JO", "jordan"],
    ["SA", "umm_al_qura"],
    ["BH", "umm_al_qura"],
    ["OM", "umm_al_qura"],
    ["", "umm_al_qura"],
    [undefined, "umm_al_qura"],
    [null, "umm_al_qura"],
  ])("%s uses %s", (code, id) => {
    expect(methodForCountry(code)).toBe(id);
  });

  it("lists each country once, under a catalogue method, never the seasonal one", () => {
    const codes = Object.values(COUNTRY_METHODS).flat();
    expect(new Set(codes).size).toBe(codes.length);
    for (const id of Object.keys(COUNTRY_METHODS)) expect(METHOD_ORDER).toContain(id);
    expect(COUNTRY_METHODS.moonsighting).toBeUndefined();
  });
});

describe("catalogue", () => {
  it("orders every method exactly once, each under its own id, each call a new record", () => {
    expect([...METHOD_ORDER].sort()).toEqual(Object.keys(MethodCatalogue).sort());
    expect(new Set(METHOD_ORDER).size).toBe(15);
    for (const id of METHOD_ORDER) {
      const entry = MethodCatalogue[id];
      expect(entry.id).toBe(id);
      expect(entry.params()).not.toBe(entry.params());
    }
  });

  it.each<[MethodId, string, number, number]>([
    ["jordan", "Other", 18, 18],
    ["morocco", "Other", 19, 17],
    ["tunisia", "Other", 18, 18],
    ["moonsighting", "MoonsightingCommittee", 18, 18],
  ])("%s computes as %s with %d° and %d°", (id, method, fajr, isha) => {
    const p = MethodCatalogue[id].params();
    expect([p.method, p.fajrAngle, p.ishaAngle, p.rounding]).toEqual([
      method,
      fajr,
      isha,
      "nearest",
    ]);
  });

  it.each<[string, string | undefined, MethodId]>([
    ["auto", "TR", "turkey"],
    ["auto", undefined, "umm_al_qura"],
    ["tehran", "TR", "tehran"],
    // a stored id from nowhere falls back to the country's method
    ["Other", "TR", "turkey"],
    ["toString", "TR", "turkey"],
  ])("resolveMethodId(%s, %s) = %s", (method, country, id) => {
    expect(resolveMethodId({ method }, country)).toBe(id);
  });
});
