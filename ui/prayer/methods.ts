import { CalculationParameters, MethodPresets } from "./calculator";

export type MethodId =
  | "umm_al_qura"
  | "egyptian"
  | "mwl"
  | "karachi"
  | "dubai"
  | "kuwait"
  | "qatar"
  | "jordan"
  | "morocco"
  | "tunisia"
  | "turkey"
  | "tehran"
  | "singapore"
  | "north_america"
  | "moonsighting";

export interface MethodEntry {
  id: MethodId;
  /** Arabic label shown in the method list */
  name: string;
  /** one-line Arabic description */
  details: string;
  /** a new parameter record on every call */
  params: () => CalculationParameters;
}

/** The methods in the order the settings screen lists them. */
export const METHOD_ORDER: readonly MethodId[] = [
  "umm_al_qura",
  "egyptian",
  "mwl",
  "karachi",
  "dubai",
  "kuwait",
  "qatar",
  "jordan",
  "morocco",
  "tunisia",
  "turkey",
  "tehran",
  "singapore",
  "north_america",
  "moonsighting",
];

export const MethodCatalogue: Readonly<Record<MethodId, MethodEntry>> = {
  umm_al_qura: {
    id: "umm_al_qura",
    name: "أم القرى (مكة المكرمة)",
    details: "الفجر ١٨٫٥° — العشاء بعد المغرب بـ٩٠ دقيقة (١٢٠ في رمضان)",
    params: MethodPresets.UmmAlQura,
  },
  egyptian: {
    id: "egyptian",
    name: "الهيئة المصرية العامة للمساحة",
    details: "الفجر ١٩٫٥° — العشاء ١٧٫٥°",
    params: MethodPresets.Egyptian,
  },
  mwl: {
    id: "mwl",
    name: "رابطة العالم الإسلامي",
    details: "الفجر ١٨° — العشاء ١٧°",
    params: MethodPresets.MuslimWorldLeague,
  },
  karachi: {
    id: "karachi",
    name: "جامعة العلوم الإسلامية بكراتشي",
    details: "الفجر ١٨° — العشاء ١٨°",
    params: MethodPresets.Karachi,
  },
  dubai: {
    id: "dubai",
    name: "دبي (الإمارات)",
    details: "الفجر ١٨٫٢° — العشاء ١٨٫٢°",
    params: MethodPresets.Dubai,
  },
  kuwait: {
    id: "kuwait",
    name: "الكويت",
    details: "الفجر ١٨° — العشاء ١٧٫٥°",
    params: MethodPresets.Kuwait,
  },
  qatar: {
    id: "qatar",
    name: "قطر",
    details: "الفجر ١٨° — العشاء بعد المغرب بـ٩٠ دقيقة",
    params: MethodPresets.Qatar,
  },
  jordan: {
    id: "jordan",
    name: "الأردن",
    details: "الفجر ١٨° — العشاء ١٨°",
    params: () => new CalculationParameters("Other", 18, 18),
  },
  morocco: {
    id: "morocco",
    name: "المغرب",
    details: "الفجر ١٩° — العشاء ١٧°",
    params: () => new CalculationParameters("Other", 19, 17),
  },
  tunisia: {
    id: "tunisia",
    name: "تونس",
    details: "الفجر ١٨° — العشاء ١٨°",
    params: () => new CalculationParameters("Other", 18, 18),
  },
  turkey: {
    id: "turkey",
    name: "رئاسة الشؤون الدينية التركية",
    details: "الفجر ١٨° — العشاء ١٧° مع تعديلات تمكين",
    params: MethodPresets.Turkey,
  },
  tehran: {
    id: "tehran",
    name: "معهد الجيوفيزياء بطهران",
    details: "الفجر ١٧٫٧° — العشاء ١٤°",
    params: MethodPresets.Tehran,
  },
  singapore: {
    id: "singapore",
    name: "سنغافورة وماليزيا وإندونيسيا",
    details: "الفجر ٢٠° — العشاء ١٨°",
    params: MethodPresets.Singapore,
  },
  north_america: {
    id: "north_america",
    name: "أمريكا الشمالية (ISNA)",
    details: "الفجر ١٥° — العشاء ١٥°",
    params: MethodPresets.NorthAmerica,
  },
  moonsighting: {
    id: "moonsighting",
    name: "لجنة رؤية الهلال",
    details: "الفجر ١٨° — العشاء ١٨° مع تعديل موسمي",
    params: MethodPresets.MoonsightingCommittee,
  },
};

export const DEFAULT_METHOD_ID: MethodId = "umm_al_qura";

/** Countries (ISO 3166-1 alpha-2) by method; every other country uses the default method. */
export const COUNTRY_METHODS: Readonly<Partial<Record<MethodId, readonly string[]>>> = {
  umm_al_qura: ["SA", "YE"],
  egyptian: ["EG", "SD", "SS", "LY", "SY", "LB", "IQ", "PS", "IL"],
  jordan: ["JO"],
  dubai: ["AE"],
  kuwait: ["KW"],
  qatar: ["QA"],
  morocco: ["MA"],
  mwl: [
    "DZ",
    "GB",
    "IE",
    "FR",
    "DE",
    "NL",
    "BE",
    "LU",
    "CH",
    "AT",
    "IT",
    "ES",
    "PT",
    "DK",
    "SE",
    "NO",
    "FI",
    "PL",
    "CZ",
    "HU",
    "GR",
    "BA",
    "AL",
    "XK",
    "MK",
    "RS",
    "HR",
    "SI",
    "BG",
    "RO",
  ],
  tunisia: ["TN"],
  turkey: ["TR"],
  tehran: ["IR"],
  karachi: ["PK", "IN", "BD", "AF"],
  singapore: ["SG", "MY", "ID", "BN"],
  north_america: ["US", "CA"],
};

const methodByCountry = new Map<string, MethodId>(
  Object.entries(COUNTRY_METHODS).flatMap(([id, countries]) =>
    countries.map((country): [string, MethodId] => [country, id as MethodId]),
  ),
);

export function methodForCountry(countryCode?: string | null): MethodId {
  if (!countryCode) return DEFAULT_METHOD_ID;
  return methodByCountry.get(countryCode.toUpperCase()) ?? DEFAULT_METHOD_ID;
}

export function isMethodId(value: unknown): value is MethodId {
  return typeof value === "string" && Object.hasOwn(MethodCatalogue, value);
}

/**
 * The method in force: the country's when the setting is "auto". A stored id the catalogue
 * does not know (left by another version, or edited by hand) is treated as "auto" too, so a bad
 * record can never leave the screens without times.
 */
export function resolveMethodId(calc: { method: string }, countryCode?: string | null): MethodId {
  return isMethodId(calc.method) ? calc.method : methodForCountry(countryCode);
}
