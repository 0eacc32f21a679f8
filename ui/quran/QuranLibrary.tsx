import { useEffect, useState } from "preact/hooks";
import {
  BookIcon,
  BookmarkIcon,
  ChevronIcon,
  CloseIcon,
  SearchIcon,
  TrashIcon,
} from "../app/screens/icons";
import { useSettings } from "../app/services/app_services";
import { GlyphWindow, InterfaceText, ShapedText } from "../glyphs";
import { useStore } from "../app/services/use_store";
import { formatDigits, PART_SEPARATOR, type Numerals } from "../prayer/format";
import { useQuranServices } from "./quran_services";
import { removeBookmark, type Bookmark } from "./reading_state";
import type { QuranData } from "./quran_text";
import { SearchResults } from "./SearchResults";
import { JUZ_STARTS, surahInfo, SURAHS, type VerseRef } from "./surahs";
import { NumberBadge, SurahRow } from "./SurahRow";
import { useQuranData } from "./use_quran_data";

export const LOADING_TEXT = "جارٍ تحميل المصحف…";
const BOOKMARKS_FOLDED = 4;

/** The value one task later, so each keystroke paints before the search runs. */
function useDeferred<T>(value: T): T {
  const [deferred, setDeferred] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setDeferred(value), 0);
    return () => clearTimeout(timer);
  }, [value]);
  return deferred;
}

const verseLabel = (ref: VerseRef, numerals: Numerals) =>
  `${surahInfo(ref.surah).name}${PART_SEPARATOR}الآية ${formatDigits(ref.ayah, numerals)}`;

export function QuranLibrary({ open }: { open: (ref: VerseRef) => void }) {
  const { numerals } = useSettings();
  const reading = useStore(useQuranServices().reading);
  const data = useQuranData();
  const [text, setText] = useState("");
  const query = useDeferred(text.trim());

  return (
    <div class="page quran-library">
      <header class="page-head">
        <h1>المصحف الشريف</h1>
      </header>
      <div class="quran-search">
        <SearchIcon size={18} />
        {/* a plain field: the engine's own clear button would stand beside ours */}
        <input
          type="text"
          role="searchbox"
          enterKeyHint="search"
          value={text}
          placeholder="ابحث في الآيات أو اكتب اسم سورة أو ٢:٢٥٥"
          onInput={(event) => setText(event.currentTarget.value)}
        />
        {text !== "" && (
          <button type="button" class="icon-button" aria-label="مسح" onClick={() => setText("")}>
            <CloseIcon size={18} />
          </button>
        )}
      </div>
      {query !== "" ? (
        data ? (
          <SearchResults query={query} data={data} numerals={numerals} open={open} />
        ) : (
          <InterfaceText as="p" class="quran-muted" text={LOADING_TEXT} />
        )
      ) : (
        <>
          {reading.lastRead ? (
            <button type="button" class="continue-card" onClick={() => open(reading.lastRead!)}>
              <span class="continue-badge">
                <BookIcon size={20} />
              </span>
              <span class="continue-main">
                <strong>أكمل من حيث توقفت</strong>
                <small>سورة {verseLabel(reading.lastRead, numerals)}</small>
              </span>
              <ChevronIcon size={18} />
            </button>
          ) : (
            <InterfaceText
              as="p"
              class="quran-panel"
              text="ابدأ القراءة من أي سورة، وسيُحفظ موضعك تلقائياً لتكمل منه لاحقاً."
            />
          )}
          {reading.bookmarks.length > 0 && (
            <Bookmarks marks={reading.bookmarks} data={data} numerals={numerals} open={open} />
          )}
          <Lists numerals={numerals} open={open} />
        </>
      )}
    </div>
  );
}

interface BookmarksProps {
  marks: Bookmark[];
  data: QuranData | undefined;
  numerals: Numerals;
  open: (ref: VerseRef) => void;
}

function Bookmarks({ marks, data, numerals, open }: BookmarksProps) {
  const { reading } = useQuranServices();
  const [all, setAll] = useState(false);
  const shown = all ? marks : marks.slice(0, BOOKMARKS_FOLDED);
  return (
    <section class="bookmarks">
      <h2 class="quran-section-title">
        <BookmarkIcon size={16} filled />
        <span>العلامات المرجعية ({formatDigits(marks.length, numerals)})</span>
        {marks.length > BOOKMARKS_FOLDED && (
          <button type="button" class="link-button" onClick={() => setAll(!all)}>
            {all ? "عرض أقل" : "عرض الكل"}
          </button>
        )}
      </h2>
      <GlyphWindow>
        <ul class="row-list quran-list">
          {shown.map((mark) => (
            <li key={`${mark.surah}:${mark.ayah}`} class="bookmark-row">
              <button type="button" class="bookmark-open" onClick={() => open(mark)}>
                <span>{verseLabel(mark, numerals)}</span>
                {data && (
                  <ShapedText
                    face="quran"
                    class="quran-font bookmark-snippet"
                    text={data.text.ayahText(mark)}
                  />
                )}
              </button>
              <button
                type="button"
                class="icon-button"
                aria-label="حذف العلامة"
                onClick={() => removeBookmark(reading, mark.surah, mark.ayah)}
              >
                <TrashIcon size={18} />
              </button>
            </li>
          ))}
        </ul>
      </GlyphWindow>
    </section>
  );
}

function Lists({ numerals, open }: { numerals: Numerals; open: (ref: VerseRef) => void }) {
  const [list, setList] = useState<"surahs" | "juz">("surahs");
  return (
    <section>
      <div class="segmented" role="tablist">
        <button
          type="button"
          role="tab"
          aria-selected={list === "surahs"}
          onClick={() => setList("surahs")}
        >
          السور
        </button>
        <button
          type="button"
          role="tab"
          aria-selected={list === "juz"}
          onClick={() => setList("juz")}
        >
          الأجزاء
        </button>
      </div>
      <ul class="row-list quran-list">
        {list === "surahs"
          ? SURAHS.map((surah) => (
              <SurahRow
                key={surah.number}
                surah={surah}
                numerals={numerals}
                onOpen={() => open({ surah: surah.number, ayah: 1 })}
              />
            ))
          : JUZ_STARTS.map((start) => (
              <li key={start.juz}>
                <button type="button" class="quran-row" onClick={() => open(start)}>
                  <NumberBadge value={start.juz} numerals={numerals} />
                  <span class="quran-row-main">
                    <strong>الجزء {formatDigits(start.juz, numerals)}</strong>
                    <small>يبدأ من {verseLabel(start, numerals)}</small>
                  </span>
                  <ChevronIcon size={18} />
                </button>
              </li>
            ))}
      </ul>
    </section>
  );
}
