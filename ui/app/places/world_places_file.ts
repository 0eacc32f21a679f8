// The places file's text read into records (see buildWorldPlaces for its layout).
import { COUNTRY_NAMES } from "../models/cities";

/** One listed place outside the catalogue. */
export interface WorldPlace {
  /** "gn-" and the place's number in the published list */
  id: string;
  /** the Latin name as published */
  name: string;
  /** the Arabic name where the list has one, else "" */
  nameAr: string;
  country: string;
  latitude: number;
  longitude: number;
  timeZone: string;
}

export interface WorldPlaces {
  /** largest population first */
  places: WorldPlace[];
  /** Arabic country names by code: the catalogue's own where it has one */
  countryArabic: Record<string, string>;
  /** Latin country names and aliases by code */
  countryLatin: Record<string, string[]>;
  /** further Latin names of catalogue cities by id */
  aliases: Record<string, string[]>;
}

function sections(text: string): Map<string, string[]> {
  const found = new Map<string, string[]>();
  let current: string[] = [];
  for (const line of text.split("\n")) {
    if (line.startsWith("#")) {
      current = [];
      found.set(line.slice(1), current);
    } else if (line !== "") {
      current.push(line);
    }
  }
  return found;
}

/** The file's text as records; a file without its four sections is refused whole. */
export function parseWorldPlaces(text: string): WorldPlaces {
  const parts = sections(text);
  const part = (name: string) => {
    const lines = parts.get(name);
    if (!lines) throw new Error(`world places: no #${name} section`);
    return lines;
  };
  const zones = part("zones");
  const countryArabic: Record<string, string> = {};
  const countryLatin: Record<string, string[]> = {};
  for (const line of part("countries")) {
    const [code, arabic, latin] = line.split("\t");
    countryArabic[code] = COUNTRY_NAMES[code] ?? arabic;
    countryLatin[code] = latin ? latin.split("|") : [];
  }
  const aliases: Record<string, string[]> = {};
  for (const line of part("aliases")) {
    const [id, names] = line.split("\t");
    aliases[id] = names.split("|");
  }
  const places = part("places").map((line, row): WorldPlace => {
    const [id, name, country, latitude, longitude, zone, nameAr] = line.split("\t");
    const timeZone = zones[Number(zone)];
    if (timeZone === undefined) throw new Error(`world places: place ${row + 1} has no zone`);
    return {
      id: `gn-${id}`,
      name,
      nameAr: nameAr ?? "",
      country,
      latitude: Number(latitude),
      longitude: Number(longitude),
      timeZone,
    };
  });
  return { places, countryArabic, countryLatin, aliases };
}
