// The direction of the Kaaba from the chosen place, on a compass rose drawn to true north.
import "./qibla.css";
import { formatDigits, type Numerals } from "../prayer/format";
import { DEFAULT_LOCATION } from "../app/models/home_model";
import { PageHead } from "../app/screens/PageHead";
import { useSettings } from "../app/services/app_services";
import { compassPoint, qibla } from "./qibla";
import { InterfaceText } from "../glyphs";

export interface QiblaPageProps {
  back: () => void;
}

/** "١٣٦٫٢" with the Arabic decimal separator under Arabic-Indic digits. */
function decimal(value: number, digits: number, numerals: Numerals): string {
  const text = value.toFixed(digits);
  return numerals === "arab" ? formatDigits(text, numerals).replace(".", "٫") : text;
}

/** "٤٬٣٢١" with thousands grouped. */
function whole(value: number, numerals: Numerals): string {
  const text = Math.round(value)
    .toString()
    .replace(/\B(?=(\d{3})+(?!\d))/g, numerals === "arab" ? "٬" : ",");
  return formatDigits(text, numerals);
}

export function QiblaPage({ back }: QiblaPageProps) {
  const settings = useSettings();
  const place = settings.location ?? DEFAULT_LOCATION;
  const { numerals } = settings;
  const { bearing, distanceKm } = qibla(place);

  return (
    <div class="page qibla-page">
      <PageHead title="اتجاه القبلة" back={back} />
      <p class="qibla-place">{place.name}</p>
      {bearing === null ? (
        <section class="first-run">
          <strong>أنت عند الكعبة المشرفة</strong>
          <InterfaceText as="p" text="لا اتجاه يُحسب من هذا المكان." />
        </section>
      ) : (
        <>
          <CompassRose bearing={bearing} />
          <div class="qibla-figures">
            <div>
              <span class="qibla-value" dir="ltr">{`${decimal(bearing, 1, numerals)}°`}</span>
              <span class="qibla-label">{`من الشمال الحقيقي، نحو ${compassPoint(bearing)}`}</span>
            </div>
            <div>
              <span class="qibla-value">{`${whole(distanceKm, numerals)} كم`}</span>
              <span class="qibla-label">المسافة إلى الكعبة</span>
            </div>
          </div>
          <InterfaceText
            as="p"
            class="qibla-hint"
            text="الزاوية مقيسة مع عقارب الساعة من الشمال الحقيقي على أقصر طريق إلى الكعبة. شمال البوصلة المغناطيسية يبتعد عنه قليلاً في كثير من البلاد."
          />
        </>
      )}
    </div>
  );
}

const CARDINALS: ReadonlyArray<[number, string]> = [
  [0, "ش"],
  [90, "ق"],
  [180, "ج"],
  [270, "غ"],
];

/** A rose with north up and the course to the Kaaba as a needle. */
function CompassRose({ bearing }: { bearing: number }) {
  const ticks = Array.from({ length: 72 }, (_, i) => i * 5);
  return (
    <svg
      class="compass-rose"
      viewBox="-110 -110 220 220"
      role="img"
      aria-label="بوصلة تشير إلى القبلة"
    >
      <circle r="100" class="rose-ring" />
      {ticks.map((angle) => (
        <line
          key={angle}
          class={angle % 90 === 0 ? "rose-tick major" : "rose-tick"}
          y1={-100}
          y2={angle % 30 === 0 ? -88 : -94}
          transform={`rotate(${angle})`}
        />
      ))}
      {CARDINALS.map(([angle, letter]) => {
        const r = (angle * Math.PI) / 180;
        return (
          <text
            key={angle}
            class={angle === 0 ? "rose-letter north" : "rose-letter"}
            x={Math.sin(r) * 74}
            y={-Math.cos(r) * 74}
          >
            {letter}
          </text>
        );
      })}
      <g transform={`rotate(${bearing.toFixed(2)})`}>
        <line class="qibla-needle" y1={12} y2={-62} />
        <polygon class="qibla-needle-head" points="0,-80 -8,-62 8,-62" />
        <rect class="kaaba" x={-7} y={-98} width={14} height={14} rx={1.5} />
        <rect class="kaaba-band" x={-7} y={-95} width={14} height={2.5} />
      </g>
      <circle r="5" class="rose-hub" />
    </svg>
  );
}
