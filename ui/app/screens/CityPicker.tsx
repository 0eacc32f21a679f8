import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { COUNTRY_NAMES, savedLocation, type City } from "../models/cities";
import { searchCities } from "../models/city_search";
import { PageHead } from "./PageHead";
import { useSettings, useSettingsStore } from "../services/app_services";
import "./city_picker.css";

/** Picks the city whose times the program shows; closes itself through `back` after a choice. */
export function CityPicker({ back }: { back: () => void }) {
  const [query, setQuery] = useState("");
  const chosenId = useSettings().location?.cityId;
  const store = useSettingsStore();
  const choose = (city: City) => {
    store.set({ location: savedLocation(city) });
    back();
  };
  const search = useRef<HTMLInputElement>(null);
  const results = useMemo(() => searchCities(query), [query]);

  useEffect(() => search.current?.focus(), []);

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
      {results.length === 0 ? (
        <p class="city-empty">لا توجد نتائج</p>
      ) : (
        <ul class="city-list">
          {results.map((city) => {
            const chosen = city.id === chosenId;
            return (
              <li key={city.id}>
                <button
                  type="button"
                  class="city-row"
                  aria-current={chosen ? "true" : undefined}
                  onClick={() => choose(city)}
                >
                  <span class="city-names">
                    <span class="city-name">{city.name}</span>
                    <small class="city-country">
                      {COUNTRY_NAMES[city.country] ?? city.country}
                    </small>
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
    </div>
  );
}
