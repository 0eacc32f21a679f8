import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import "./credits.css";
import { PageHead } from "../app/screens/PageHead";
import { useBridge, useSettings } from "../app/services/app_services";
import { formatDigits, type Numerals } from "../prayer/format";
import { isOwnPhoto, OWN_PHOTO_CREDIT, type Photograph } from "./photographs";
import { ADHAN_CHANGES_HINT, adhanCredits, LIBRARIES, QURAN_SOURCES } from "./sources";
import { InterfaceText } from "../glyphs";

function CreditSection({ title, children }: { title: string; children: ComponentChildren }) {
  return (
    <section>
      <InterfaceText as="h2" class="section-title" text={title} />
      <ul class="section credit-list">{children}</ul>
    </section>
  );
}

const ARABIC = /[\u0600-\u06FF]/;
const VERSION = /(الإصدار )([\d.]+)/g;

/** Version numbers in an Arabic line take the user's digits; a Latin name keeps its own. */
const versionDigits = (text: string, numerals: Numerals) =>
  text.replace(
    VERSION,
    (_, word: string, version: string) => word + formatDigits(version, numerals),
  );

const directionOf = (text: string) => (ARABIC.test(text) ? "rtl" : "ltr");

// Each part is isolated so an address or a Latin licence name keeps its own direction
// inside the Arabic line.
function CreditItem(props: { title: string; parts: string[]; children?: ComponentChildren }) {
  const { title, parts, children } = props;
  return (
    <li class="credit-row">
      <span class="credit-title">
        <bdi dir={directionOf(title)}>
          <InterfaceText text={title} />
        </bdi>
      </span>
      <span class="credit-line">
        {parts.map((part, i) => (
          <>
            {/* held to the part before it, so no line begins with the dot */}
            {i > 0 && "\u00A0· "}
            <bdi dir={directionOf(part)}>
              <InterfaceText text={part} />
            </bdi>
          </>
        ))}
      </span>
      {children}
    </li>
  );
}

/** The installed program's version, as the core reports it; nothing in a browser. */
function InstalledVersion({ numerals }: { numerals: Numerals }) {
  const bridge = useBridge();
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    bridge.appVersion().then(
      (found) => current && setVersion(found),
      () => {},
    );
    return () => {
      current = false;
    };
  }, [bridge]);
  if (!version) return null;
  return (
    <p class="section-hint credits-version">نورفيا، الإصدار {formatDigits(version, numerals)}</p>
  );
}

const withPlace = (photo: Photograph) =>
  photo.place ? `${photo.title} — ${photo.place}` : photo.title;

export interface CreditsPageProps {
  back: () => void;
  /** The photographs this build shows, in catalogue order. */
  photos: readonly Photograph[];
}

/** Every source the program uses, as plain text: addresses are shown, not followed. */
export function CreditsPage({ back, photos }: CreditsPageProps) {
  const { numerals } = useSettings();
  const own = photos.filter(isOwnPhoto);
  const others = photos.filter((photo) => !isOwnPhoto(photo));
  return (
    <div class="page credits">
      <PageHead title="الحقوق والمصادر" back={back} />
      <InstalledVersion numerals={numerals} />

      <CreditSection title="المصحف الشريف (النص لا يُعدَّل إطلاقاً)">
        {QURAN_SOURCES.map((source) => (
          <CreditItem
            key={source.title}
            title={source.title}
            parts={[versionDigits(source.detail, numerals), source.url]}
          >
            {source.terms && (
              <details class="credit-terms">
                <summary>
                  <InterfaceText text="شروط ترخيص الخط كاملة (تُوزَّع معه في الملف" />{" "}
                  <bdi dir="ltr">{source.terms.file}</bdi>)
                </summary>
                <pre class="credit-notice credit-terms-text" dir="ltr">
                  {source.terms.text}
                </pre>
              </details>
            )}
          </CreditItem>
        ))}
      </CreditSection>

      {own.length > 0 && (
        <CreditSection title={OWN_PHOTO_CREDIT}>
          {own.map((photo) => (
            <CreditItem key={photo.id} title={withPlace(photo)} parts={[photo.license]} />
          ))}
        </CreditSection>
      )}

      {others.length > 0 && (
        <CreditSection title="صور من مصادر مفتوحة">
          {others.map((photo) => (
            <CreditItem
              key={photo.id}
              title={`${photo.title} — ${photo.place}`}
              parts={[photo.author, photo.license, photo.sourceUrl]}
            />
          ))}
        </CreditSection>
      )}

      <CreditSection title="أصوات الأذان (Wikimedia Commons)">
        {adhanCredits().map((row) => (
          <CreditItem key={row.title} title={row.title} parts={row.parts} />
        ))}
      </CreditSection>
      <InterfaceText as="p" class="section-hint" text={ADHAN_CHANGES_HINT} />

      <CreditSection title="المكتبات والخطوط">
        {LIBRARIES.map((library) => (
          <CreditItem
            key={library.name}
            title={library.name}
            parts={[library.role, library.license]}
          >
            {library.notice && (
              <pre class="credit-notice" dir="ltr">
                {library.notice}
              </pre>
            )}
          </CreditItem>
        ))}
      </CreditSection>
    </div>
  );
}
