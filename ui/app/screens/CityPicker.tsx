import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { COUNTRY_NAMES, savedLocation, type City } from "../models/cities";
import type { SavedLocation } from "../models/settings";
import { searchPlaces, type PlaceIndex } from "../places/place_search";
import { worldPlaceLocation } from "../places/world_places";
import { PageHead } from "./PageHead";
import { CustomPlaceForm } from "./CustomPlaceForm";
import { formatCoordinates } from "./place_format";
import { useSettings, useSettingsStore } from "../services/app_services";
import "./city_picker.css";
import { InterfaceText } from "../../glyphs";

type Loaded = PlaceIndex | "failed" | null;

interface Row {
  id: string;
  name: string;
  detail: string;
  location: () => SavedLocation;
}

/**
 * Picks the place whose times the program shows; closes itself through `back` after a choice.
 * The catalogue is listed at once; the world's places are read when the page opens and join
 * the search once they arrive.
 */
export function CityPicker({
  back,
  loadPlaces,
}: {
  back: () => void;
  loadPlaces: () => Promise<PlaceIndex>;
}) {
  const [query, setQuery] = useState("");
  const [index, setIndex] = useState<Loaded>(null);
  const [editing, setEditing] = useState(false);
  const settings = useSettings();
  const chosenId = settings.location?.cityId;
  const store = useSettingsStore();
  const choose = (location: SavedLocation) => {
    store.set({ location });
    back();
  };
  const search = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let open = true;
    loadPlaces().then(
      (loaded) => open && setIndex(loaded),
      () => open && setIndex("failed"),
    );
    return () => {
      open = false;
    };
  }, [loadPlaces]);
  useEffect(() => {
    if (!editing) search.current?.focus();
  }, [editing]);

  const ready = index !== null && index !== "failed" ? index : null;
  const { rows, more } = useMemo(() => {
    const results = searchPlaces(query, ready);
    const countryName = (code: string) =>
      COUNTRY_NAMES[code] ?? ready?.data.countryArabic[code] ?? code;
    const found: Row[] = [
      ...results.cities.map((city: City) => ({
        id: city.id,
        name: city.name,
        detail: countryName(city.country),
        location: () => savedLocation(city),
      })),
      ...results.places.map((place) => ({
        id: place.id,
        name: place.nameAr || place.name,
        // the coordinates carry a comma of their own
        detail: `${countryName(place.country)} — ${formatCoordinates(place, settings.numerals)}`,
        location: () => worldPlaceLocation(place),
      })),
    ];
    return { rows: found, more: results.more };
  }, [query, ready, settings.numerals]);

  if (editing) {
    return (
      <div class="page city-picker">
        <PageHead title="موقع مخصص" back={() => setEditing(false)} />
        <CustomPlaceForm
          index={ready}
          current={settings.location}
          onSave={choose}
          onCancel={() => setEditing(false)}
        />
      </div>
    );
  }

  return (
    <div class="page city-picker">
      <PageHead title="اختيار المدينة" back={back} />
      <input
        ref={search}
        type="search"
        class="city-search"
        placeholder="ابحث عن مدينة أو دولة (عربي أو English)"
        value={query}
        onInput={(event) => setQuery(event.currentTarget.value)}
      />
      <button type="button" class="custom-place-open" onClick={() => setEditing(true)}>
        <span class="city-names">
          <span class="city-name">موقع مخصص</span>
          <small class="city-country">
            <InterfaceText
              text={
                chosenId === "custom" && settings.location
                  ? `المحفوظ: ${settings.location.name}`
                  : "أدخل خط العرض وخط الطول لأي مكان"
              }
            />
          </small>
        </span>
        <span aria-hidden="true">‹</span>
      </button>
      {index === "failed" && (
        <InterfaceText
          as="p"
          class="city-note"
          text="تعذّر تحميل قائمة مدن العالم؛ مدن القائمة الأساسية متاحة."
        />
      )}
      {rows.length === 0 ? (
        <p class="city-empty">لا توجد نتائج</p>
      ) : (
        <ul class="row-list city-list">
          {rows.map((row) => {
            const chosen = row.id === chosenId;
            return (
              <li key={row.id}>
                <button
                  type="button"
                  class="city-row"
                  aria-current={chosen ? "true" : undefined}
                  onClick={() => choose(row.location())}
                >
                  <span class="city-names">
                    <InterfaceText class="city-name" text={row.name} />
                    <InterfaceText as="small" class="city-country" text={row.detail} />
                  </span>
                  {chosen && (
                    <span class="city-check" aria-hidden="true">
                      ✓
                    </span>
                  )}
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {more && <p class="city-note">نتائج أخرى كثيرة؛ اكتب أكثر لتضييق البحث.</p>}
    </div>
  );
}
