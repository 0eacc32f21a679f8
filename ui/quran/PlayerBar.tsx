import { useEffect, useState } from "preact/hooks";
import {
  BackIcon,
  ChevronIcon,
  DownloadedIcon,
  DownloadIcon,
  HeadphonesIcon,
  PauseIcon,
  PlayIcon,
  StopIcon,
} from "../app/screens/icons";
import { useBridge, useSettings } from "../app/services/app_services";
import { useStore } from "../app/services/use_store";
import { formatDigits } from "../prayer/format";
import { downloadPercent, playbackScope, statusLine } from "./player_status";
import { useQuranServices } from "./quran_services";
import { reciterById } from "./reciters";
import { ReciterSheet } from "./ReciterSheet";
import { surahInfo, type VerseRef } from "./surahs";
import { downloadKey } from "./verse_files";
import { InterfaceText } from "../glyphs";

interface PlayerBarProps {
  surah: number;
  currentAyah: number;
  open: (ref: VerseRef) => void;
}

export function PlayerBar({ surah, currentAyah, open }: PlayerBarProps) {
  const { numerals } = useSettings();
  const { native, askConfirm } = useBridge();
  const { reading, player, downloads } = useQuranServices();
  const playing = useStore(player.state);
  const { active } = useStore(downloads.state);
  const { reciterId, downloaded } = useStore(reading);
  const [chooser, setChooser] = useState(false);
  const reciter = reciterById(reciterId);
  const key = downloadKey(reciter.id, surah);
  const entry = active[key];
  const isDownloaded = downloaded.includes(key);
  const scope = playbackScope(playing, surah);
  const status = statusLine(playing, surah, entry, isDownloaded, numerals);

  // A failure's message belongs to the surah it happened in, and goes once the surah is stored.
  useEffect(() => () => player.clearError(), [surah]);
  useEffect(() => {
    if (isDownloaded) player.clearError();
  }, [isDownloaded]);

  const onInfo = () => {
    if (scope === "another" && playing.surah !== null)
      open({ surah: playing.surah, ayah: Math.max(1, playing.ayah ?? 1) });
    else setChooser(true);
  };

  const onDownload = async () => {
    if (entry && !entry.error) {
      if (await askConfirm("إيقاف التحميل؟")) await downloads.cancel(reciterId, surah);
    } else if (isDownloaded) {
      const question = `حذف تحميل سورة ${surahInfo(surah).name} بصوت ${reciter.name}؟ يمكنك الاستماع لها عبر الإنترنت بعد الحذف.`;
      if (await askConfirm(question)) await downloads.remove(reciterId, surah);
    } else {
      // the download reports for itself from here
      player.clearError();
      void downloads.start(reciterId, surah);
    }
  };

  return (
    <div class="player-bar">
      <button type="button" class="player-info" onClick={onInfo}>
        <HeadphonesIcon size={18} />
        <span class="player-text">
          <strong>
            {reciter.name} <ChevronIcon size={12} />
          </strong>
          <InterfaceText
            as="small"
            class={status.isError ? "player-status error" : "player-status"}
            text={status.text}
          />
        </span>
      </button>
      {scope === "this" && (
        <button
          type="button"
          class="round-button"
          aria-label="الآية السابقة"
          onClick={() => player.step(-1)}
        >
          <ChevronIcon size={18} />
        </button>
      )}
      <button
        type="button"
        class="play-button"
        aria-label="تشغيل"
        onClick={() =>
          scope === "this" ? player.togglePause() : void player.start(surah, currentAyah)
        }
      >
        {scope === "this" && playing.status === "loading" ? (
          <span class="spinner" />
        ) : scope === "this" && playing.status === "playing" ? (
          <PauseIcon size={22} />
        ) : (
          <PlayIcon size={22} />
        )}
      </button>
      {scope === "this" && (
        <button
          type="button"
          class="round-button"
          aria-label="الآية التالية"
          onClick={() => player.step(1)}
        >
          <BackIcon size={18} />
        </button>
      )}
      {scope !== "none" && (
        <button type="button" class="round-button" aria-label="إيقاف" onClick={player.stop}>
          <StopIcon size={18} />
        </button>
      )}
      {native && scope === "none" && (
        <button
          type="button"
          class="round-button download-button"
          aria-label="تحميل السورة"
          data-hint="تحميل السورة للاستماع بدون إنترنت"
          onClick={() => void onDownload()}
        >
          {entry && !entry.error ? (
            <small class="download-percent">
              {formatDigits(downloadPercent(entry), numerals)}٪
            </small>
          ) : isDownloaded ? (
            <span class="accent">
              <DownloadedIcon size={18} />
            </span>
          ) : (
            <DownloadIcon size={18} />
          )}
        </button>
      )}
      {chooser && <ReciterSheet close={() => setChooser(false)} />}
    </div>
  );
}
