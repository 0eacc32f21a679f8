// What a user types into the city picker, one prefix a keystroke: Latin and Arabic, a country in
// both scripts, diacritics, and a query matching nothing.
const prefixes = (word: string) => Array.from(word, (_, i) => word.slice(0, i + 1));

export const TYPED_QUERIES = [
  ...prefixes("Stockholm"),
  ...prefixes("São Paulo"),
  ...prefixes("Sweden"),
  ...prefixes("السويد"),
  ...prefixes("Jiddah"),
  ...prefixes("qqqxz"),
];
