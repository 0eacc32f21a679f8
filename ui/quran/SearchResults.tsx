import { useMemo } from "preact/hooks";
import { formatDigits, PART_SEPARATOR, type Numerals } from "../prayer/format";
import { BookIcon, ChevronIcon } from "../app/screens/icons";
import { GLYPH_ITEM, GlyphWindow, InterfaceText, ShapedText } from "../glyphs";
import { verseAt } from "./positions";
import type { QuranData } from "./quran_text";
import { findSurahs, parseVerseReference, SEARCH_LIMIT, searchVerses } from "./search";
import { matchRanges } from "./search_marks";
import { surahInfo, SURAHS, type VerseRef } from "./surahs";
import { SurahRow } from "./SurahRow";

const SURAHS_SHOWN = 10;
/** Results drawn in the list's first frame, about as many as the first screen shows. */
const RESULTS_DRAWN_AT_ONCE = 6;

export function versesTitle(shown: number, total: number, numerals: Numerals): string {
  return total > shown
    ? `الآيات (أول ${formatDigits(SEARCH_LIMIT, numerals)} من ${formatDigits(total, numerals)})`
    : `الآيات (${formatDigits(total, numerals)})`;
}

interface SearchResultsProps {
  query: string;
  data: QuranData;
  numerals: Numerals;
  open: (ref: VerseRef) => void;
}

export function SearchResults({ query, data, numerals, open }: SearchResultsProps) {
  const reference = useMemo(() => parseVerseReference(query, SURAHS), [query]);
  const surahs = useMemo(() => findSurahs(query, SURAHS).slice(0, SURAHS_SHOWN), [query]);
  const verses = useMemo(() => searchVerses(data.search, query, SEARCH_LIMIT), [query, data]);

  // the hint counts what was typed, one letter outside the basic plane included, as characters
  if (!reference && surahs.length === 0 && verses.total === 0)
    return (
      <InterfaceText
        as="p"
        class="quran-muted"
        text={
          [...query].length < 2
            ? "اكتب حرفين على الأقل"
            : "لا توجد نتائج. جرّب كلمة أخرى أو جزءاً من الآية."
        }
      />
    );

  return (
    <div class="search-results">
      {reference && (
        <button type="button" class="continue-card" onClick={() => open(reference)}>
          <span class="continue-badge">
            <BookIcon size={20} />
          </span>
          <span class="continue-main">
            الانتقال إلى {surahInfo(reference.surah).name}: الآية{" "}
            {formatDigits(reference.ayah, numerals)}
          </span>
          <ChevronIcon size={18} />
        </button>
      )}
      {surahs.length > 0 && (
        <section>
          <h2 class="quran-section-title">السور</h2>
          <ul class="row-list quran-list">
            {surahs.map((surah) => (
              <SurahRow
                key={surah.number}
                surah={surah}
                numerals={numerals}
                onOpen={() => open({ surah: surah.number, ayah: 1 })}
              />
            ))}
          </ul>
        </section>
      )}
      {verses.total > 0 && (
        <section>
          <h2 class="quran-section-title">
            {versesTitle(verses.results.length, verses.total, numerals)}
          </h2>
          <GlyphWindow>
            <ul class="row-list quran-list">
              {verses.results.map(({ index }, i) => {
                const ref = verseAt(index);
                return (
                  <li key={index} class="verse-hit-item" {...GLYPH_ITEM}>
                    <button type="button" class="verse-hit" onClick={() => open(ref)}>
                      <ShapedText
                        face="quran"
                        class="quran-font verse-hit-text"
                        text={data.text.verses[index]}
                        marked={matchRanges(data.text.verses[index], data.search[index], query)}
                        eager={i < RESULTS_DRAWN_AT_ONCE}
                      />
                      <small>
                        {surahInfo(ref.surah).name + PART_SEPARATOR}الآية{" "}
                        {formatDigits(ref.ayah, numerals)}
                      </small>
                    </button>
                  </li>
                );
              })}
            </ul>
          </GlyphWindow>
        </section>
      )}
    </div>
  );
}
