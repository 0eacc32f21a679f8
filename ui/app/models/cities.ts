import type { SavedLocation } from "./settings";

/** One place that prayer times can be computed for. Coordinates in degrees, south and west negative. */
export interface City {
  id: string;
  name: string;
  nameEn: string;
  /** ISO 3166-1 alpha-2 code */
  country: string;
  latitude: number;
  longitude: number;
  /** IANA zone in which the city's times are shown and its "today" is reckoned */
  timeZone: string;
}

type Row = [id: string, name: string, nameEn: string, latitude: number, longitude: number];

function group(country: string, timeZone: string, rows: Row[]): City[] {
  return rows.map(([id, name, nameEn, latitude, longitude]) => ({
    id,
    name,
    nameEn,
    country,
    latitude,
    longitude,
    timeZone,
  }));
}

export const CITIES: readonly City[] = [
  ...group("SA", "Asia/Riyadh", [
    ["makkah", "مكة المكرمة", "Makkah", 21.4225, 39.8262],
    ["madinah", "المدينة المنورة", "Madinah", 24.4686, 39.6142],
    ["riyadh", "الرياض", "Riyadh", 24.7136, 46.6753],
    ["jeddah", "جدة", "Jeddah", 21.4858, 39.1925],
    ["dammam", "الدمام", "Dammam", 26.4207, 50.0888],
    ["khobar", "الخبر", "Khobar", 26.2172, 50.1971],
    ["dhahran", "الظهران", "Dhahran", 26.2886, 50.114],
    ["taif", "الطائف", "Taif", 21.2703, 40.4158],
    ["tabuk", "تبوك", "Tabuk", 28.3835, 36.5662],
    ["abha", "أبها", "Abha", 18.2164, 42.5053],
    ["khamis-mushait", "خميس مشيط", "Khamis Mushait", 18.3, 42.7333],
    ["buraydah", "بريدة", "Buraydah", 26.326, 43.975],
    ["unaizah", "عنيزة", "Unaizah", 26.0843, 43.9935],
    ["hail", "حائل", "Hail", 27.5114, 41.7208],
    ["jazan", "جازان", "Jazan", 16.8892, 42.5511],
    ["najran", "نجران", "Najran", 17.4924, 44.1277],
    ["hofuf", "الأحساء (الهفوف)", "Al-Ahsa (Hofuf)", 25.383, 49.586],
    ["jubail", "الجبيل", "Jubail", 27.0046, 49.646],
    ["qatif", "القطيف", "Qatif", 26.556, 49.996],
    ["yanbu", "ينبع", "Yanbu", 24.089, 38.0637],
    ["arar", "عرعر", "Arar", 30.9753, 41.0381],
    ["sakaka", "سكاكا", "Sakaka", 29.9697, 40.2064],
    ["baha", "الباحة", "Al Baha", 20.0129, 41.4677],
    ["hafar-albatin", "حفر الباطن", "Hafar Al-Batin", 28.4328, 45.9708],
    ["qurayyat", "القريات", "Al Qurayyat", 31.3317, 37.3428],
    ["kharj", "الخرج", "Al Kharj", 24.1556, 47.312],
    ["rabigh", "رابغ", "Rabigh", 22.7986, 39.0349],
    ["alula", "العلا", "AlUla", 26.6085, 37.9232],
    ["bisha", "بيشة", "Bisha", 20.0005, 42.6052],
    ["majmaah", "المجمعة", "Al Majmaah", 25.9039, 45.3456],
  ]),
  ...group("EG", "Africa/Cairo", [
    ["cairo", "القاهرة", "Cairo", 30.0444, 31.2357],
    ["giza", "الجيزة", "Giza", 30.0131, 31.2089],
    ["october", "السادس من أكتوبر", "6th of October", 29.9285, 30.9188],
    ["shubra-elkheima", "شبرا الخيمة", "Shubra El Kheima", 30.1286, 31.2422],
    ["alexandria", "الإسكندرية", "Alexandria", 31.2001, 29.9187],
    ["port-said", "بورسعيد", "Port Said", 31.2653, 32.3019],
    ["suez", "السويس", "Suez", 29.9668, 32.5498],
    ["ismailia", "الإسماعيلية", "Ismailia", 30.5965, 32.2715],
    ["mansoura", "المنصورة", "Mansoura", 31.0409, 31.3785],
    ["tanta", "طنطا", "Tanta", 30.7865, 31.0004],
    ["zagazig", "الزقازيق", "Zagazig", 30.5877, 31.502],
    ["mahalla", "المحلة الكبرى", "El Mahalla El Kubra", 30.9697, 31.1669],
    ["damietta", "دمياط", "Damietta", 31.4165, 31.8133],
    ["kafr-elsheikh", "كفر الشيخ", "Kafr El Sheikh", 31.1107, 30.9388],
    ["damanhur", "دمنهور", "Damanhur", 31.0341, 30.4682],
    ["banha", "بنها", "Banha", 30.466, 31.1858],
    ["shebin-elkom", "شبين الكوم", "Shebin El Kom", 30.5526, 31.0093],
    ["fayoum", "الفيوم", "Fayoum", 29.3084, 30.8428],
    ["beni-suef", "بني سويف", "Beni Suef", 29.0661, 31.0994],
    ["minya", "المنيا", "Minya", 28.1099, 30.7503],
    ["assiut", "أسيوط", "Assiut", 27.1783, 31.1859],
    ["sohag", "سوهاج", "Sohag", 26.5591, 31.6957],
    ["qena", "قنا", "Qena", 26.1551, 32.716],
    ["luxor", "الأقصر", "Luxor", 25.6872, 32.6396],
    ["aswan", "أسوان", "Aswan", 24.0889, 32.8998],
    ["hurghada", "الغردقة", "Hurghada", 27.2579, 33.8116],
    ["sharm-elsheikh", "شرم الشيخ", "Sharm El Sheikh", 27.9158, 34.3299],
    ["marsa-matruh", "مرسى مطروح", "Marsa Matruh", 31.3543, 27.2373],
    ["arish", "العريش", "Arish", 31.1316, 33.7984],
    ["kharga", "الخارجة", "Kharga", 25.439, 30.5586],
  ]),
  ...group("AE", "Asia/Dubai", [
    ["dubai", "دبي", "Dubai", 25.2048, 55.2708],
    ["abu-dhabi", "أبوظبي", "Abu Dhabi", 24.4539, 54.3773],
    ["sharjah", "الشارقة", "Sharjah", 25.3463, 55.4209],
    ["al-ain", "العين", "Al Ain", 24.2075, 55.7447],
    ["ajman", "عجمان", "Ajman", 25.4052, 55.445],
    ["ras-alkhaimah", "رأس الخيمة", "Ras Al Khaimah", 25.8007, 55.9762],
    ["fujairah", "الفجيرة", "Fujairah", 25.1288, 56.3265],
  ]),
  ...group("KW", "Asia/Kuwait", [
    ["kuwait-city", "الكويت", "Kuwait City", 29.3759, 47.9774],
    ["jahra", "الجهراء", "Jahra", 29.3375, 47.6581],
  ]),
  ...group("QA", "Asia/Qatar", [
    ["doha", "الدوحة", "Doha", 25.2854, 51.531],
    ["wakrah", "الوكرة", "Al Wakrah", 25.1659, 51.5976],
  ]),
  ...group("BH", "Asia/Bahrain", [
    ["manama", "المنامة", "Manama", 26.2285, 50.586],
    ["muharraq", "المحرق", "Muharraq", 26.2572, 50.6119],
  ]),
  ...group("OM", "Asia/Muscat", [
    ["muscat", "مسقط", "Muscat", 23.588, 58.3829],
    ["salalah", "صلالة", "Salalah", 17.0151, 54.0924],
    ["sohar", "صحار", "Sohar", 24.3475, 56.7093],
    ["nizwa", "نزوى", "Nizwa", 22.9333, 57.5333],
  ]),
  ...group("YE", "Asia/Aden", [
    ["sanaa", "صنعاء", "Sanaa", 15.3694, 44.191],
    ["aden", "عدن", "Aden", 12.7855, 45.0187],
    ["taiz", "تعز", "Taiz", 13.5795, 44.0209],
    ["mukalla", "المكلا", "Mukalla", 14.5425, 49.1242],
    ["hodeidah", "الحديدة", "Hodeidah", 14.7978, 42.9545],
  ]),
  ...group("JO", "Asia/Amman", [
    ["amman", "عمّان", "Amman", 31.9454, 35.9284],
    ["zarqa", "الزرقاء", "Zarqa", 32.0728, 36.088],
    ["irbid", "إربد", "Irbid", 32.5556, 35.85],
    ["aqaba", "العقبة", "Aqaba", 29.5267, 35.0078],
  ]),
  ...group("PS", "Asia/Jerusalem", [["al-quds", "القدس", "Jerusalem", 31.7767, 35.2345]]),
  ...group("PS", "Asia/Gaza", [["gaza", "غزة", "Gaza", 31.5017, 34.4668]]),
  ...group("PS", "Asia/Hebron", [
    ["hebron", "الخليل", "Hebron", 31.5326, 35.0998],
    ["nablus", "نابلس", "Nablus", 32.2211, 35.2544],
    ["ramallah", "رام الله", "Ramallah", 31.9038, 35.2034],
  ]),
  ...group("LB", "Asia/Beirut", [
    ["beirut", "بيروت", "Beirut", 33.8938, 35.5018],
    ["tripoli-lb", "طرابلس (لبنان)", "Tripoli (Lebanon)", 34.4367, 35.8497],
    ["sidon", "صيدا", "Sidon", 33.5571, 35.3729],
  ]),
  ...group("SY", "Asia/Damascus", [
    ["damascus", "دمشق", "Damascus", 33.5138, 36.2765],
    ["aleppo", "حلب", "Aleppo", 36.2021, 37.1343],
    ["homs", "حمص", "Homs", 34.7324, 36.7137],
    ["hama", "حماة", "Hama", 35.1318, 36.7578],
    ["latakia", "اللاذقية", "Latakia", 35.5317, 35.7901],
  ]),
  ...group("IQ", "Asia/Baghdad", [
    ["baghdad", "بغداد", "Baghdad", 33.3152, 44.3661],
    ["basra", "البصرة", "Basra", 30.5085, 47.7804],
    ["mosul", "الموصل", "Mosul", 36.335, 43.1189],
    ["erbil", "أربيل", "Erbil", 36.1911, 44.0092],
    ["najaf", "النجف", "Najaf", 32.0259, 44.3462],
    ["karbala", "كربلاء", "Karbala", 32.616, 44.0249],
  ]),
  ...group("LY", "Africa/Tripoli", [
    ["tripoli-ly", "طرابلس (ليبيا)", "Tripoli (Libya)", 32.8872, 13.1913],
    ["benghazi", "بنغازي", "Benghazi", 32.115, 20.085],
    ["misrata", "مصراتة", "Misrata", 32.3754, 15.0925],
  ]),
  ...group("TN", "Africa/Tunis", [
    ["tunis", "تونس", "Tunis", 36.8065, 10.1815],
    ["sfax", "صفاقس", "Sfax", 34.7406, 10.7603],
    ["sousse", "سوسة", "Sousse", 35.8256, 10.636],
    ["kairouan", "القيروان", "Kairouan", 35.6781, 10.0963],
  ]),
  ...group("DZ", "Africa/Algiers", [
    ["algiers", "الجزائر", "Algiers", 36.7538, 3.0588],
    ["oran", "وهران", "Oran", 35.6971, -0.6308],
    ["constantine", "قسنطينة", "Constantine", 36.365, 6.6147],
    ["annaba", "عنابة", "Annaba", 36.9003, 7.7561],
  ]),
  ...group("MA", "Africa/Casablanca", [
    ["rabat", "الرباط", "Rabat", 34.0209, -6.8416],
    ["casablanca", "الدار البيضاء", "Casablanca", 33.5731, -7.5898],
    ["fes", "فاس", "Fes", 34.0181, -5.0078],
    ["marrakesh", "مراكش", "Marrakesh", 31.6295, -7.9811],
    ["tangier", "طنجة", "Tangier", 35.7595, -5.834],
    ["agadir", "أكادير", "Agadir", 30.4278, -9.5981],
  ]),
  ...group("MR", "Africa/Nouakchott", [["nouakchott", "نواكشوط", "Nouakchott", 18.0735, -15.9582]]),
  ...group("SD", "Africa/Khartoum", [
    ["khartoum", "الخرطوم", "Khartoum", 15.5007, 32.5599],
    ["omdurman", "أم درمان", "Omdurman", 15.6445, 32.4777],
    ["port-sudan", "بورتسودان", "Port Sudan", 19.6158, 37.2164],
  ]),
  ...group("SO", "Africa/Mogadishu", [["mogadishu", "مقديشو", "Mogadishu", 2.0469, 45.3182]]),
  ...group("DJ", "Africa/Djibouti", [["djibouti", "جيبوتي", "Djibouti", 11.5721, 43.1456]]),
  ...group("TR", "Europe/Istanbul", [
    ["istanbul", "إسطنبول", "Istanbul", 41.0082, 28.9784],
    ["ankara", "أنقرة", "Ankara", 39.9334, 32.8597],
    ["izmir", "إزمير", "Izmir", 38.4237, 27.1428],
    ["bursa", "بورصة", "Bursa", 40.1885, 29.061],
  ]),
  ...group("IR", "Asia/Tehran", [["tehran", "طهران", "Tehran", 35.6892, 51.389]]),
  ...group("PK", "Asia/Karachi", [
    ["karachi", "كراتشي", "Karachi", 24.8607, 67.0011],
    ["lahore", "لاهور", "Lahore", 31.5204, 74.3587],
    ["islamabad", "إسلام آباد", "Islamabad", 33.6844, 73.0479],
  ]),
  ...group("IN", "Asia/Kolkata", [
    ["delhi", "دلهي", "Delhi", 28.6139, 77.209],
    ["mumbai", "مومباي", "Mumbai", 19.076, 72.8777],
    ["hyderabad", "حيدر آباد", "Hyderabad", 17.385, 78.4867],
  ]),
  ...group("BD", "Asia/Dhaka", [["dhaka", "دكا", "Dhaka", 23.8103, 90.4125]]),
  ...group("AF", "Asia/Kabul", [["kabul", "كابل", "Kabul", 34.5553, 69.2075]]),
  ...group("MY", "Asia/Kuala_Lumpur", [
    ["kuala-lumpur", "كوالالمبور", "Kuala Lumpur", 3.139, 101.6869],
  ]),
  ...group("ID", "Asia/Jakarta", [["jakarta", "جاكرتا", "Jakarta", -6.2088, 106.8456]]),
  ...group("SG", "Asia/Singapore", [["singapore", "سنغافورة", "Singapore", 1.3521, 103.8198]]),
  ...group("GB", "Europe/London", [
    ["london", "لندن", "London", 51.5074, -0.1278],
    ["manchester", "مانشستر", "Manchester", 53.4808, -2.2426],
    ["birmingham", "برمنغهام", "Birmingham", 52.4862, -1.8904],
  ]),
  ...group("FR", "Europe/Paris", [
    ["paris", "باريس", "Paris", 48.8566, 2.3522],
    ["marseille", "مرسيليا", "Marseille", 43.2975, 5.381],
  ]),
  ...group("DE", "Europe/Berlin", [["berlin", "برلين", "Berlin", 52.52, 13.405]]),
  ...group("NL", "Europe/Amsterdam", [["amsterdam", "أمستردام", "Amsterdam", 52.3676, 4.9041]]),
  ...group("BE", "Europe/Brussels", [["brussels", "بروكسل", "Brussels", 50.8503, 4.3517]]),
  ...group("SE", "Europe/Stockholm", [["stockholm", "ستوكهولم", "Stockholm", 59.3293, 18.0686]]),
  ...group("IT", "Europe/Rome", [["rome", "روما", "Rome", 41.9028, 12.4964]]),
  ...group("ES", "Europe/Madrid", [["madrid", "مدريد", "Madrid", 40.4168, -3.7038]]),
  ...group("US", "America/New_York", [["new-york", "نيويورك", "New York", 40.7128, -74.006]]),
  ...group("US", "America/Chicago", [
    ["chicago", "شيكاغو", "Chicago", 41.8781, -87.6298],
    ["houston", "هيوستن", "Houston", 29.7604, -95.3698],
  ]),
  ...group("US", "America/Detroit", [["detroit", "ديترويت", "Detroit", 42.3314, -83.0458]]),
  ...group("US", "America/Los_Angeles", [
    ["los-angeles", "لوس أنجلوس", "Los Angeles", 34.0522, -118.2437],
  ]),
  ...group("CA", "America/Toronto", [
    ["toronto", "تورونتو", "Toronto", 43.6532, -79.3832],
    ["montreal", "مونتريال", "Montreal", 45.5017, -73.5673],
  ]),
  ...group("AU", "Australia/Sydney", [["sydney", "سيدني", "Sydney", -33.8688, 151.2093]]),
];

/** Arabic name of each catalogue country, shown under the city in the picker and searched. */
export const COUNTRY_NAMES: Readonly<Record<string, string>> = {
  SA: "السعودية",
  EG: "مصر",
  AE: "الإمارات",
  KW: "الكويت",
  QA: "قطر",
  BH: "البحرين",
  OM: "عُمان",
  YE: "اليمن",
  JO: "الأردن",
  PS: "فلسطين",
  LB: "لبنان",
  SY: "سوريا",
  IQ: "العراق",
  LY: "ليبيا",
  TN: "تونس",
  DZ: "الجزائر",
  MA: "المغرب",
  MR: "موريتانيا",
  SD: "السودان",
  SO: "الصومال",
  DJ: "جيبوتي",
  TR: "تركيا",
  IR: "إيران",
  PK: "باكستان",
  IN: "الهند",
  BD: "بنغلاديش",
  AF: "أفغانستان",
  MY: "ماليزيا",
  ID: "إندونيسيا",
  SG: "سنغافورة",
  GB: "المملكة المتحدة",
  FR: "فرنسا",
  DE: "ألمانيا",
  NL: "هولندا",
  BE: "بلجيكا",
  SE: "السويد",
  IT: "إيطاليا",
  ES: "إسبانيا",
  US: "الولايات المتحدة",
  CA: "كندا",
  AU: "أستراليا",
};

/** The record of a chosen city as the settings keep it. */
export function savedLocation(city: City): SavedLocation {
  const { id: cityId, name, latitude, longitude, country, timeZone } = city;
  return { cityId, name, latitude, longitude, country, timeZone };
}
