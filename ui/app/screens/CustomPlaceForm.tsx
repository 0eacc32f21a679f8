import { useMemo, useState } from "preact/hooks";
import type { SavedLocation } from "../models/settings";
import {
  CUSTOM_PLACE_ID,
  readCustomPlace,
  readDecimal,
  type CustomPlaceErrors,
  type CustomPlaceForm as FormText,
} from "../places/custom_place";
import { nearestPlace, type PlaceIndex } from "../places/place_search";
import { InterfaceText } from "../../glyphs";
import { ListBox } from "./ListBox";

/** Every zone the page's clock knows, with those of the places file and the stored one. */
function zoneChoices(index: PlaceIndex | null, current: string): string[] {
  const known: string[] =
    typeof Intl.supportedValuesOf === "function" ? Intl.supportedValuesOf("timeZone") : [];
  const zones = new Set(known);
  for (const p of index?.data.places ?? []) zones.add(p.timeZone);
  if (current) zones.add(current);
  return [...zones].sort();
}

function startText(current: SavedLocation | null): FormText {
  if (current?.cityId !== CUSTOM_PLACE_ID) {
    return { name: "", latitude: "", longitude: "", timeZone: "" };
  }
  return {
    name: current.name,
    latitude: String(current.latitude),
    longitude: String(current.longitude),
    timeZone: current.timeZone,
  };
}

/**
 * A place given by name, coordinates and zone. Once both coordinates read, the zone and the
 * country of the nearest listed place are proposed; a zone the user picked stays picked.
 */
export function CustomPlaceForm({
  index,
  current,
  onSave,
  onCancel,
}: {
  index: PlaceIndex | null;
  current: SavedLocation | null;
  onSave: (location: SavedLocation) => void;
  onCancel: () => void;
}) {
  const [form, setForm] = useState(() => startText(current));
  const [zonePicked, setZonePicked] = useState(form.timeZone !== "");
  const [errors, setErrors] = useState<CustomPlaceErrors>({});
  const zoneOptions = useMemo(
    () => [
      { value: "", label: "—" },
      ...zoneChoices(index, form.timeZone).map((zone) => ({ value: zone, label: zone })),
    ],
    [index, form.timeZone],
  );

  const latitude = readDecimal(form.latitude);
  const longitude = readDecimal(form.longitude);
  const nearest =
    index && Math.abs(latitude) <= 90 && Math.abs(longitude) <= 180
      ? nearestPlace(index, latitude, longitude)
      : null;
  const timeZone = zonePicked || !nearest ? form.timeZone : nearest.timeZone;
  // a zone proposed since the last save answers the complaint too
  const zoneError = timeZone === "" ? errors.timeZone : undefined;

  // a field's complaint goes as soon as the field is changed, the others stay until saving
  const change = (field: keyof FormText, value: string) => {
    setForm({ ...form, [field]: value });
    if (errors[field]) setErrors({ ...errors, [field]: undefined });
  };
  const edit = (field: keyof FormText) => (event: { currentTarget: { value: string } }) =>
    change(field, event.currentTarget.value);
  const save = (event: Event) => {
    event.preventDefault();
    const result = readCustomPlace({ ...form, timeZone }, nearest?.country ?? "");
    if (result.ok) onSave(result.location);
    else setErrors(result.errors);
  };
  const field = (key: keyof FormText, label: string, hint: string) => (
    <div class="custom-field">
      <label class="custom-label" for={`custom-${key}`}>
        {label}
      </label>
      {/* the example is drawn over the empty field: a placeholder is the web view's to draw */}
      <span class="custom-input">
        <input
          id={`custom-${key}`}
          type="text"
          inputMode={key === "name" ? "text" : "decimal"}
          dir={key === "name" ? "auto" : "ltr"}
          value={form[key]}
          aria-invalid={errors[key] ? "true" : undefined}
          aria-placeholder={hint}
          onInput={edit(key)}
        />
        {form[key] === "" && (
          <InterfaceText class="custom-placeholder" aria-hidden="true" text={hint} />
        )}
      </span>
      {errors[key] && <InterfaceText as="small" class="custom-error" text={errors[key]} />}
    </div>
  );

  return (
    <form class="custom-place" onSubmit={save} noValidate>
      <p class="custom-intro">
        لمكان ليس في القائمة: اكتب خط العرض وخط الطول بالأرقام العشرية (الجنوب والغرب بإشارة
        السالب).
      </p>
      {field("name", "الاسم", "مثلاً: بيت العائلة")}
      {field("latitude", "خط العرض", "مثلاً: ٥٩٫٩١")}
      {field("longitude", "خط الطول", "مثلاً: ١٠٫٧٥")}
      <div class="custom-field">
        <label class="custom-label" for="custom-timeZone">
          المنطقة الزمنية
        </label>
        <ListBox
          id="custom-timeZone"
          label="المنطقة الزمنية"
          value={timeZone}
          options={zoneOptions}
          invalid={zoneError !== undefined}
          onChange={(zone) => {
            setZonePicked(true);
            change("timeZone", zone);
          }}
        />
        {nearest && !zonePicked && (
          <small class="custom-hint">مقترحة من الإحداثيات (أقرب مدينة: {nearest.name})</small>
        )}
        {zoneError && <InterfaceText as="small" class="custom-error" text={zoneError} />}
      </div>
      <div class="custom-buttons">
        <button type="submit" class="primary-button">
          حفظ الموقع
        </button>
        <button type="button" class="secondary-button" onClick={onCancel}>
          إلغاء
        </button>
      </div>
    </form>
  );
}
