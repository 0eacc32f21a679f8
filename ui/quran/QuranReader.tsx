import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "preact/hooks";
import { QURAN_FONT } from "../app/services/fonts";
import { BackIcon, BookmarkIcon, ChevronIcon, CopyIcon, PlayIcon } from "../app/screens/icons";
import { BackButton } from "../app/screens/PageHead";
import { useSettings } from "../app/services/app_services";
import { useStore } from "../app/services/use_store";
import { GLYPH_ITEM, GlyphWindow, InterfaceText, ShapedText } from "../glyphs";
import { countPhrase, VERSES } from "../prayer/counted";
import { formatDigits, PART_SEPARATOR } from "../prayer/format";
import { copyVerse } from "./copy";
import { juzOf } from "./positions";
import { PlayerBar } from "./PlayerBar";
import { playbackScope } from "./player_status";
import { LOADING_TEXT } from "./QuranLibrary";
import { useQuranServices } from "./quran_services";
import {
  FONT_SIZE_STEP,
  isBookmarked,
  saveLastRead,
  setReaderFontSize,
  toggleBookmark,
} from "./reading_state";
import { hasBismillah, PLACE_LABELS, surahInfo, SURAHS, type VerseRef } from "./surahs";
import { useQuranData } from "./use_quran_data";

export const HIGHLIGHT_MS = 2500;
export const LAST_READ_DELAY_MS = 800;
const VISIBLE_SHARE = 0.6;
// Verses from the target on that are drawn in the reader's first frame, as they open in view.
const OPENING_VERSES = 8;
// Reports at every twentieth of a verse, so a verse taller than the body is seen filling it.
const VISIBILITY_STEPS = Array.from({ length: 21 }, (_, i) => i / 20);

/**
 * On screen: 60 % of the verse inside the body, or, for a verse too tall for that to happen,
 * 60 % of the body taken up by it.
 */
function onScreen(entry: IntersectionObserverEntry): boolean {
  if (!entry.isIntersecting) return false;
  const body = entry.rootBounds?.height ?? 0;
  return (
    entry.intersectionRatio >= VISIBLE_SHARE ||
    (body > 0 && entry.intersectionRect.height >= VISIBLE_SHARE * body)
  );
}

interface QuranReaderProps {
  target: VerseRef;
  open: (ref: VerseRef) => void;
  back: () => void;
  /** Starts recitation of this surah from a verse; without it the menu has no play action. */
  onPlay?: (ref: VerseRef) => void;
}

export function QuranReader({ target, open, back, onPlay }: QuranReaderProps) {
  const { numerals } = useSettings();
  const { reading, player } = useQuranServices();
  const { fontSize, bookmarks, followPlayback } = useStore(reading);
  const recited = useStore(player.state);
  const data = useQuranData();
  const surah = surahInfo(target.surah);
  const verses = useMemo(() => data?.text.surahVerses(surah.number), [data, surah.number]);

  const body = useRef<HTMLDivElement>(null);
  const blocks = useRef<(HTMLElement | null)[]>([]);
  const [current, setCurrent] = useState(target.ayah);
  const [highlight, setHighlight] = useState<number | null>(null);
  const [menu, setMenu] = useState<number | null>(null);

  // Opening: scroll to the target, make it current and flash it; again once the verses exist.
  const haveVerses = verses !== undefined;
  useEffect(() => {
    const scrollToTarget = () => {
      const scroller = body.current;
      const block = blocks.current[target.ayah - 1];
      // the verse's top at the top of the body's padding, clear of the edge under the header
      if (scroller)
        scroller.scrollTop =
          target.ayah > 1 && block
            ? block.offsetTop - parseFloat(getComputedStyle(scroller).paddingTop)
            : 0;
    };
    let live = true;
    // Verses out of sight stand at an estimated height until first shown (content-visibility),
    // and the web view decides which are near sight a frame or two after a scroll, so the
    // ones laid out around the target move it: scroll again each frame until it has stayed
    // put for a few frames.
    const settle = (frames: number, still = 0) =>
      requestAnimationFrame(() => {
        if (!live) return;
        const before = body.current?.scrollTop;
        scrollToTarget();
        const moved = body.current?.scrollTop !== before;
        if (frames > 1 && (moved || still < 3)) settle(frames - 1, moved ? 0 : still + 1);
      });
    scrollToTarget();
    settle(30);
    // The verses were laid out in the fallback face if the Quran face was still loading; every
    // line above the target changes height when it arrives, so scroll again then.
    document.fonts?.load(`${fontSize}px ${QURAN_FONT}`).then(
      () => live && (scrollToTarget(), settle(30)),
      () => {},
    );
    setCurrent(target.ayah);
    setMenu(null);
    setHighlight(target.ayah > 1 ? target.ayah : null);
    const timer = target.ayah > 1 ? setTimeout(() => setHighlight(null), HIGHLIGHT_MS) : undefined;
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [target, haveVerses]);

  // The current verse is the first one on screen.
  useEffect(() => {
    const scroller = body.current;
    if (!verses || !scroller || typeof IntersectionObserver === "undefined") return;
    const inside = new Map<number, boolean>();
    const watcher = new IntersectionObserver(
      (entries) => {
        for (const entry of entries)
          inside.set(Number((entry.target as HTMLElement).dataset.ayah), onScreen(entry));
        let first = Infinity;
        for (const [ayah, seen] of inside) if (seen && ayah < first) first = ayah;
        if (first !== Infinity) setCurrent(first);
      },
      { root: scroller, threshold: VISIBILITY_STEPS },
    );
    for (const block of blocks.current) if (block) watcher.observe(block);
    return () => watcher.disconnect();
  }, [verses, fontSize]);

  // A verse counts as read once it has stayed current for a moment; passing over it does not.
  useEffect(() => {
    const timer = setTimeout(
      () => saveLastRead(reading, surah.number, current),
      LAST_READ_DELAY_MS,
    );
    return () => clearTimeout(timer);
  }, [surah.number, current]);

  // The verse being recited in this surah: 0 while the basmala plays, null when recitation is
  // elsewhere or stopped.
  const recitedAyah = playbackScope(recited, surah.number) === "this" ? recited.ayah : null;

  // While the reader follows playback, each new verse glides to the middle of the body, so the
  // lines before and after it stay in sight. The basmala has no block and moves nothing.
  useEffect(() => {
    const scroller = body.current;
    const block = recitedAyah ? blocks.current[recitedAyah - 1] : null;
    if (!followPlayback || !scroller || !block) return;
    const top = block.offsetTop - (scroller.clientHeight - block.offsetHeight) / 2;
    scroller.scrollTo({ top: Math.max(0, top), behavior: "smooth" });
  }, [recitedAyah, followPlayback]);

  // a verse near the bottom of the view opens its menu out of sight: brought just into view
  const menuBox = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (menu !== null) menuBox.current?.scrollIntoView?.({ block: "nearest" });
  }, [menu]);

  const toggleMenu = (ayah: number) => {
    // finishing a text selection is not a choice of the verse
    if (window.getSelection()?.toString()) return;
    setMenu((open) => (open === ayah ? null : ayah));
  };

  // the counter follows the recitation while it is on this surah, the basmala counting as verse 1
  const counted = recitedAyah !== null ? Math.max(1, recitedAyah) : current;
  const next = SURAHS[surah.number];
  const previous = SURAHS[surah.number - 2];

  return (
    <div class="quran-reader">
      <header class="reader-head">
        <BackButton back={back} />
        <h1>سورة {surah.name}</h1>
        <button
          type="button"
          class="font-button"
          aria-label="تصغير الخط"
          onClick={() => setReaderFontSize(reading, fontSize - FONT_SIZE_STEP)}
        >
          أ−
        </button>
        <button
          type="button"
          class="font-button"
          aria-label="تكبير الخط"
          onClick={() => setReaderFontSize(reading, fontSize + FONT_SIZE_STEP)}
        >
          <strong>أ+</strong>
        </button>
      </header>
      <div class="reader-body selectable" ref={body}>
        <div class="surah-title">
          <strong>سورة {surah.name}</strong>
          <small>
            {[
              PLACE_LABELS[surah.place],
              countPhrase(surah.ayahs, VERSES, numerals),
              `الجزء ${formatDigits(juzOf({ surah: surah.number, ayah: 1 }), numerals)}`,
            ].join(PART_SEPARATOR)}
          </small>
        </div>
        {!data || !verses ? (
          <InterfaceText as="p" class="quran-muted" text={LOADING_TEXT} />
        ) : (
          <GlyphWindow root={body}>
            {hasBismillah(surah.number) && (
              <ShapedText
                as="p"
                face="quran"
                class="basmala quran-font"
                style={{ fontSize: `${fontSize * 0.95}px` }}
                text={data.text.bismillah}
                eager={target.ayah === 1}
              />
            )}
            {verses.map((line, i) => {
              const ref = { surah: surah.number, ayah: i + 1 };
              const marked = isBookmarked({ bookmarks }, ref);
              const menuOpen = menu === ref.ayah;
              const lit = highlight === ref.ayah || menuOpen || recitedAyah === ref.ayah;
              return (
                <article
                  key={ref.ayah}
                  ref={(element) => {
                    blocks.current[i] = element;
                  }}
                  data-ayah={ref.ayah}
                  class={`verse${lit ? " highlighted" : ""}${marked ? " marked" : ""}`}
                  {...GLYPH_ITEM}
                  onClick={() => toggleMenu(ref.ayah)}
                >
                  {marked && (
                    <span class="verse-mark" aria-label="علامة مرجعية">
                      <BookmarkIcon size={14} filled />
                    </span>
                  )}
                  <ShapedText
                    as="p"
                    face="quran"
                    class="quran-font"
                    style={{ fontSize: `${fontSize}px` }}
                    text={line}
                    eager={ref.ayah >= target.ayah && ref.ayah < target.ayah + OPENING_VERSES}
                  />
                  {menuOpen && (
                    <div
                      ref={menuBox}
                      class="verse-menu"
                      onClick={(event) => event.stopPropagation()}
                    >
                      {onPlay && (
                        <button type="button" onClick={() => (setMenu(null), onPlay(ref))}>
                          <PlayIcon size={16} />
                          <span> تشغيل التلاوة من هذه الآية</span>
                        </button>
                      )}
                      <button
                        type="button"
                        onClick={() => (
                          setMenu(null),
                          toggleBookmark(reading, ref.surah, ref.ayah)
                        )}
                      >
                        <BookmarkIcon size={16} filled={marked} />
                        <span>{marked ? "إزالة العلامة المرجعية" : "إضافة علامة مرجعية"}</span>
                      </button>
                      <button
                        type="button"
                        onClick={() => (setMenu(null), void copyVerse(line, ref))}
                      >
                        <CopyIcon size={16} />
                        <span> نسخ الآية</span>
                      </button>
                    </div>
                  )}
                </article>
              );
            })}
            <nav class="surah-nav">
              {next && (
                <button type="button" onClick={() => open({ surah: next.number, ayah: 1 })}>
                  <span>السورة التالية: {next.name}</span>
                  <ChevronIcon size={18} />
                </button>
              )}
              {previous && (
                <button type="button" onClick={() => open({ surah: previous.number, ayah: 1 })}>
                  <span>السورة السابقة: {previous.name}</span>
                  <BackIcon size={18} />
                </button>
              )}
            </nav>
          </GlyphWindow>
        )}
      </div>
      <footer class="reader-foot">
        الآية {formatDigits(counted, numerals)} من {formatDigits(surah.ayahs, numerals)}
      </footer>
      <PlayerBar surah={surah.number} currentAyah={current} open={open} />
    </div>
  );
}
