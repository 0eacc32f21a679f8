// The four collections of daily remembrances. Supplications are in their established, fully
// vocalised wording, each cited by collection and hadith number; Quran passages come from the
// generated quran_passages.json (the published simple-script text), never typed by hand.
import { formatDigits } from "../prayer/format";
import PASSAGES from "./quran_passages.json";

export interface Zikr {
  /** Transliterated name; the same text carries the same id in every collection. */
  id: string;
  /** A line break in the text is shown as a space. */
  text: string;
  count: number;
  /** Collection name and hadith number in parentheses; several joined by "، ". */
  source: string;
  note?: string;
}

/** The Quran passages, drawn in the Quran face, whose digits after a verse are its end sign. */
export const QURAN_PASSAGE_IDS: ReadonlySet<string> = new Set(["kursi", "ikhlas", "falaq", "nas"]);

export type AdhkarCategoryId = "after-prayer" | "morning" | "evening" | "sleep";

export interface AdhkarCategory {
  id: AdhkarCategoryId;
  title: string;
  subtitle: string;
  items: readonly Zikr[];
}

// ---- texts said in more than one place, written once ----

/**
 * Basmala on its own line, then the verses, each closed by its number as the reader's lines are
 * (a no-break space keeps the number with the verse's last word).
 */
const recitedSurah = (verses: readonly string[]) =>
  `${PASSAGES.basmala}\n${verses.map((verse, i) => `${verse}\u00A0${formatDigits(i + 1)}`).join(" ")}`;

const KURSI = PASSAGES.kursi;
const IKHLAS = recitedSurah(PASSAGES.ikhlas);
const FALAQ = recitedSurah(PASSAGES.falaq);
const NAS = recitedSurah(PASSAGES.nas);

const TESTIMONY = "لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ، وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ";

const SUBHANALLAH = "سُبْحَانَ اللَّهِ";
const ALHAMDULILLAH = "الْحَمْدُ لِلَّهِ";
const ALLAHU_AKBAR = "اللَّهُ أَكْبَرُ";

const KURSI_NOTE = "آية الكرسي";

// ---- citations said of more than one item ----

const AFTER_PRAYER_GLORIFICATION = "مسلم (597)";
const MORNING_EVENING_SURAHS = "أبو داود (5082)، الترمذي (3575)";
const SLEEP_GLORIFICATION = "البخاري (6318)، مسلم (2727)";
const MORNING_EVENING_DECLARATION = "مسلم (2723)";
const BIKA = "أبو داود (5068)، الترمذي (3391)";

// counted once here; the note asks for three times after two of the prayers
const afterPrayerSurah = (id: string, text: string): Zikr => ({
  id,
  text,
  count: 1,
  source: "أبو داود (1523)، الترمذي (2903)، النسائي (1336)",
  note: "ثلاث مرات بعد الفجر والمغرب",
});

/** The Throne Verse, then the three surahs three times each, morning and evening. */
const MORNING_EVENING_OPENING: readonly Zikr[] = [
  {
    id: "kursi",
    text: KURSI,
    count: 1,
    source: "النسائي في عمل اليوم والليلة (960)",
    note: KURSI_NOTE,
  },
  { id: "ikhlas", text: IKHLAS, count: 3, source: MORNING_EVENING_SURAHS },
  { id: "falaq", text: FALAQ, count: 3, source: MORNING_EVENING_SURAHS },
  { id: "nas", text: NAS, count: 3, source: MORNING_EVENING_SURAHS },
];

/** Said alike in the morning and in the evening. */
const MORNING_EVENING_BLOCK: readonly Zikr[] = [
  {
    id: "sayyid-istighfar",
    text: "اللَّهُمَّ أَنْتَ رَبِّي لَا إِلَهَ إِلَّا أَنْتَ، خَلَقْتَنِي وَأَنَا عَبْدُكَ، وَأَنَا عَلَى عَهْدِكَ وَوَعْدِكَ مَا اسْتَطَعْتُ، أَعُوذُ بِكَ مِنْ شَرِّ مَا صَنَعْتُ، أَبُوءُ لَكَ بِنِعْمَتِكَ عَلَيَّ، وَأَبُوءُ لَكَ بِذَنْبِي، فَاغْفِرْ لِي، فَإِنَّهُ لَا يَغْفِرُ الذُّنُوبَ إِلَّا أَنْتَ",
    count: 1,
    source: "البخاري (6306)",
    note: "سيد الاستغفار",
  },
  {
    id: "bismillah-la-yadurr",
    text: "بِسْمِ اللَّهِ الَّذِي لَا يَضُرُّ مَعَ اسْمِهِ شَيْءٌ فِي الْأَرْضِ وَلَا فِي السَّمَاءِ، وَهُوَ السَّمِيعُ الْعَلِيمُ",
    count: 3,
    source: "أبو داود (5088)، الترمذي (3388)",
  },
  {
    id: "raditu",
    text: "رَضِيتُ بِاللَّهِ رَبًّا، وَبِالْإِسْلَامِ دِينًا، وَبِمُحَمَّدٍ صَلَّى اللَّهُ عَلَيْهِ وَسَلَّمَ نَبِيًّا",
    count: 3,
    source: "أبو داود (5072)، الترمذي (3389)",
  },
  {
    id: "afini",
    text: "اللَّهُمَّ عَافِنِي فِي بَدَنِي، اللَّهُمَّ عَافِنِي فِي سَمْعِي، اللَّهُمَّ عَافِنِي فِي بَصَرِي، لَا إِلَهَ إِلَّا أَنْتَ، اللَّهُمَّ إِنِّي أَعُوذُ بِكَ مِنَ الْكُفْرِ وَالْفَقْرِ، وَأَعُوذُ بِكَ مِنْ عَذَابِ الْقَبْرِ، لَا إِلَهَ إِلَّا أَنْتَ",
    count: 3,
    source: "أبو داود (5090)",
  },
  {
    id: "afw-wa-afiya",
    text: "اللَّهُمَّ إِنِّي أَسْأَلُكَ الْعَفْوَ وَالْعَافِيَةَ فِي الدُّنْيَا وَالْآخِرَةِ، اللَّهُمَّ إِنِّي أَسْأَلُكَ الْعَفْوَ وَالْعَافِيَةَ فِي دِينِي وَدُنْيَايَ وَأَهْلِي وَمَالِي، اللَّهُمَّ اسْتُرْ عَوْرَاتِي، وَآمِنْ رَوْعَاتِي، اللَّهُمَّ احْفَظْنِي مِنْ بَيْنِ يَدَيَّ، وَمِنْ خَلْفِي، وَعَنْ يَمِينِي، وَعَنْ شِمَالِي، وَمِنْ فَوْقِي، وَأَعُوذُ بِعَظَمَتِكَ أَنْ أُغْتَالَ مِنْ تَحْتِي",
    count: 1,
    source: "أبو داود (5074)، ابن ماجه (3871)",
  },
  {
    id: "alim-al-ghayb",
    text: "اللَّهُمَّ عَالِمَ الْغَيْبِ وَالشَّهَادَةِ، فَاطِرَ السَّمَاوَاتِ وَالْأَرْضِ، رَبَّ كُلِّ شَيْءٍ وَمَلِيكَهُ، أَشْهَدُ أَنْ لَا إِلَهَ إِلَّا أَنْتَ، أَعُوذُ بِكَ مِنْ شَرِّ نَفْسِي، وَمِنْ شَرِّ الشَّيْطَانِ وَشِرْكِهِ، وَأَنْ أَقْتَرِفَ عَلَى نَفْسِي سُوءًا، أَوْ أَجُرَّهُ إِلَى مُسْلِمٍ",
    count: 1,
    source: "أبو داود (5067)، الترمذي (3529)",
  },
  {
    id: "ya-hayy",
    text: "يَا حَيُّ يَا قَيُّومُ، بِرَحْمَتِكَ أَسْتَغِيثُ، أَصْلِحْ لِي شَأْنِي كُلَّهُ، وَلَا تَكِلْنِي إِلَى نَفْسِي طَرْفَةَ عَيْنٍ",
    count: 1,
    source: "الحاكم (2000)",
  },
  {
    id: "hasbiyallah",
    text: "حَسْبِيَ اللَّهُ لَا إِلَهَ إِلَّا هُوَ، عَلَيْهِ تَوَكَّلْتُ، وَهُوَ رَبُّ الْعَرْشِ الْعَظِيمِ",
    count: 7,
    source: "أبو داود (5081)",
  },
  {
    id: "subhanallah-wabihamdih",
    text: "سُبْحَانَ اللَّهِ وَبِحَمْدِهِ",
    count: 100,
    source: "مسلم (2692)",
  },
];

export const ADHKAR: readonly AdhkarCategory[] = [
  {
    id: "after-prayer",
    title: "أذكار بعد الصلاة",
    subtitle: "بعد السلام من الصلاة المفروضة",
    items: [
      {
        id: "istighfar-salam",
        text: "أَسْتَغْفِرُ اللَّهَ، أَسْتَغْفِرُ اللَّهَ، أَسْتَغْفِرُ اللَّهَ\nاللَّهُمَّ أَنْتَ السَّلَامُ، وَمِنْكَ السَّلَامُ، تَبَارَكْتَ ذَا الْجَلَالِ وَالْإِكْرَامِ",
        count: 1,
        source: "مسلم (591)",
      },
      {
        id: "la-mania",
        text: `${TESTIMONY}، اللَّهُمَّ لَا مَانِعَ لِمَا أَعْطَيْتَ، وَلَا مُعْطِيَ لِمَا مَنَعْتَ، وَلَا يَنْفَعُ ذَا الْجَدِّ مِنْكَ الْجَدُّ`,
        count: 1,
        source: "البخاري (844)، مسلم (593)",
      },
      {
        id: "la-hawla",
        text: `${TESTIMONY}، لَا حَوْلَ وَلَا قُوَّةَ إِلَّا بِاللَّهِ، لَا إِلَهَ إِلَّا اللَّهُ، وَلَا نَعْبُدُ إِلَّا إِيَّاهُ، لَهُ النِّعْمَةُ وَلَهُ الْفَضْلُ وَلَهُ الثَّنَاءُ الْحَسَنُ، لَا إِلَهَ إِلَّا اللَّهُ مُخْلِصِينَ لَهُ الدِّينَ وَلَوْ كَرِهَ الْكَافِرُونَ`,
        count: 1,
        source: "مسلم (594)",
      },
      { id: "tasbih", text: SUBHANALLAH, count: 33, source: AFTER_PRAYER_GLORIFICATION },
      { id: "tahmid", text: ALHAMDULILLAH, count: 33, source: AFTER_PRAYER_GLORIFICATION },
      { id: "takbir", text: ALLAHU_AKBAR, count: 33, source: AFTER_PRAYER_GLORIFICATION },
      {
        id: "tamam-al-miah",
        text: TESTIMONY,
        count: 1,
        source: AFTER_PRAYER_GLORIFICATION,
        note: "تمام المائة",
      },
      {
        id: "kursi",
        text: KURSI,
        count: 1,
        source: "النسائي في عمل اليوم والليلة (100)",
        note: KURSI_NOTE,
      },
      afterPrayerSurah("ikhlas", IKHLAS),
      afterPrayerSurah("falaq", FALAQ),
      afterPrayerSurah("nas", NAS),
      {
        id: "yuhyi-wa-yumit",
        text: "لَا إِلَهَ إِلَّا اللَّهُ وَحْدَهُ لَا شَرِيكَ لَهُ، لَهُ الْمُلْكُ وَلَهُ الْحَمْدُ، يُحْيِي وَيُمِيتُ، وَهُوَ عَلَى كُلِّ شَيْءٍ قَدِيرٌ",
        count: 10,
        source: "الترمذي (3474)",
        note: "بعد الفجر والمغرب",
      },
      {
        id: "ilman-nafia",
        text: "اللَّهُمَّ إِنِّي أَسْأَلُكَ عِلْمًا نَافِعًا، وَرِزْقًا طَيِّبًا، وَعَمَلًا مُتَقَبَّلًا",
        count: 1,
        source: "ابن ماجه (925)",
        note: "بعد الفجر",
      },
    ],
  },
  {
    id: "morning",
    title: "أذكار الصباح",
    subtitle: "من بعد الفجر إلى طلوع الشمس",
    items: [
      ...MORNING_EVENING_OPENING,
      {
        id: "asbahna",
        text: `أَصْبَحْنَا وَأَصْبَحَ الْمُلْكُ لِلَّهِ، وَالْحَمْدُ لِلَّهِ، ${TESTIMONY}، رَبِّ أَسْأَلُكَ خَيْرَ مَا فِي هَذَا الْيَوْمِ وَخَيْرَ مَا بَعْدَهُ، وَأَعُوذُ بِكَ مِنْ شَرِّ مَا فِي هَذَا الْيَوْمِ وَشَرِّ مَا بَعْدَهُ، رَبِّ أَعُوذُ بِكَ مِنَ الْكَسَلِ وَسُوءِ الْكِبَرِ، رَبِّ أَعُوذُ بِكَ مِنْ عَذَابٍ فِي النَّارِ وَعَذَابٍ فِي الْقَبْرِ`,
        count: 1,
        source: MORNING_EVENING_DECLARATION,
      },
      {
        id: "bika-asbahna",
        text: "اللَّهُمَّ بِكَ أَصْبَحْنَا، وَبِكَ أَمْسَيْنَا، وَبِكَ نَحْيَا، وَبِكَ نَمُوتُ، وَإِلَيْكَ النُّشُورُ",
        count: 1,
        source: BIKA,
      },
      ...MORNING_EVENING_BLOCK,
      {
        id: "adada-khalqih",
        text: "سُبْحَانَ اللَّهِ وَبِحَمْدِهِ، عَدَدَ خَلْقِهِ، وَرِضَا نَفْسِهِ، وَزِنَةَ عَرْشِهِ، وَمِدَادَ كَلِمَاتِهِ",
        count: 3,
        source: "مسلم (2726)",
      },
      {
        id: "tahlil-100",
        text: TESTIMONY,
        count: 100,
        source: "البخاري (6403)، مسلم (2691)",
        note: "مائة مرة في اليوم",
      },
    ],
  },
  {
    id: "evening",
    title: "أذكار المساء",
    subtitle: "من بعد العصر إلى غروب الشمس",
    items: [
      ...MORNING_EVENING_OPENING,
      {
        id: "amsayna",
        text: `أَمْسَيْنَا وَأَمْسَى الْمُلْكُ لِلَّهِ، وَالْحَمْدُ لِلَّهِ، ${TESTIMONY}، رَبِّ أَسْأَلُكَ خَيْرَ مَا فِي هَذِهِ اللَّيْلَةِ وَخَيْرَ مَا بَعْدَهَا، وَأَعُوذُ بِكَ مِنْ شَرِّ مَا فِي هَذِهِ اللَّيْلَةِ وَشَرِّ مَا بَعْدَهَا، رَبِّ أَعُوذُ بِكَ مِنَ الْكَسَلِ وَسُوءِ الْكِبَرِ، رَبِّ أَعُوذُ بِكَ مِنْ عَذَابٍ فِي النَّارِ وَعَذَابٍ فِي الْقَبْرِ`,
        count: 1,
        source: MORNING_EVENING_DECLARATION,
      },
      {
        id: "bika-amsayna",
        text: "اللَّهُمَّ بِكَ أَمْسَيْنَا، وَبِكَ أَصْبَحْنَا، وَبِكَ نَحْيَا، وَبِكَ نَمُوتُ، وَإِلَيْكَ الْمَصِيرُ",
        count: 1,
        source: BIKA,
      },
      ...MORNING_EVENING_BLOCK,
      {
        id: "kalimat-tammat",
        text: "أَعُوذُ بِكَلِمَاتِ اللَّهِ التَّامَّاتِ مِنْ شَرِّ مَا خَلَقَ",
        count: 3,
        source: "مسلم (2709)",
      },
    ],
  },
  {
    id: "sleep",
    title: "أذكار النوم",
    subtitle: "عند النوم",
    items: [
      { id: "kursi", text: KURSI, count: 1, source: "البخاري (2311)", note: KURSI_NOTE },
      {
        id: "ikhlas",
        text: IKHLAS,
        count: 3,
        source: "البخاري (5017)",
        note: "مع النفث في الكفين ومسح الجسد",
      },
      { id: "falaq", text: FALAQ, count: 3, source: "البخاري (5017)" },
      { id: "nas", text: NAS, count: 3, source: "البخاري (5017)" },
      {
        id: "bismika",
        text: "بِاسْمِكَ اللَّهُمَّ أَمُوتُ وَأَحْيَا",
        count: 1,
        source: "البخاري (6324)",
      },
      { id: "tasbih", text: SUBHANALLAH, count: 33, source: SLEEP_GLORIFICATION },
      { id: "tahmid", text: ALHAMDULILLAH, count: 33, source: SLEEP_GLORIFICATION },
      { id: "takbir", text: ALLAHU_AKBAR, count: 34, source: SLEEP_GLORIFICATION },
    ],
  },
];

export function adhkarCategory(id: AdhkarCategoryId): AdhkarCategory {
  const category = ADHKAR.find((entry) => entry.id === id);
  if (!category) throw new RangeError(`unknown adhkar collection: ${id}`);
  return category;
}
