import { CheckIcon } from "../app/screens/icons";
import { useStore } from "../app/services/use_store";
import { useQuranServices } from "./quran_services";
import { RECITATION_SERVER_NAME, reciterById, RECITERS } from "./reciters";
import { InterfaceText } from "../glyphs";

interface ReciterSheetProps {
  close: () => void;
}

export function ReciterSheet({ close }: ReciterSheetProps) {
  const { reading, player } = useQuranServices();
  const { reciterId, followPlayback } = useStore(reading);
  const chosen = reciterById(reciterId).id;
  const choose = (id: string) => {
    reading.set({ reciterId: id });
    close();
    // playback under way goes on from the same verse in the new voice
    player.restart();
  };
  return (
    <div class="sheet-backdrop" onClick={close}>
      <div class="sheet" role="dialog" onClick={(event) => event.stopPropagation()}>
        <strong class="sheet-title">اختر القارئ</strong>
        {RECITERS.map((reciter) => (
          <button
            key={reciter.id}
            type="button"
            class="reciter-row"
            aria-pressed={reciter.id === chosen}
            onClick={() => choose(reciter.id)}
          >
            <span>
              {reciter.id === chosen ? <strong>{reciter.name}</strong> : reciter.name}
              {reciter.style && <InterfaceText as="small" text={reciter.style} />}
            </span>
            {reciter.id === chosen && <CheckIcon size={18} />}
          </button>
        ))}
        <label class="follow-row">
          <input
            type="checkbox"
            checked={followPlayback}
            onChange={(event) =>
              reading.set({ followPlayback: (event.target as HTMLInputElement).checked })
            }
          />
          <InterfaceText as="span" text="تمرير الصفحة مع الآية التي تُتلى" />
        </label>
        <InterfaceText
          as="p"
          class="sheet-note"
          text={`التلاوات من ${RECITATION_SERVER_NAME}، تُشغَّل عبر الإنترنت أو بعد تحميل السورة.`}
        />
      </div>
    </div>
  );
}
