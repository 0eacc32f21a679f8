// @vitest-environment happy-dom
import { act, cleanup, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { SoundChoice } from "../models/settings";
import { catalogueChoice } from "../models/sound_catalogue";
import { SoundPicker } from "./SoundPicker";
import { chooseEntry, listLabels, listValue } from "../testing/list_box";
import { createTestServices, renderWithServices } from "../testing/test_services";

const services = createTestServices();
const { host } = services;

afterEach(() => {
  cleanup();
  host.calls.length = 0;
});

const MARK = " (فيه الصلاة خير من النوم)";

function renderPicker(value: SoundChoice, fajr = false, label?: string) {
  const onChange = vi.fn();
  renderWithServices(
    <SoundPicker value={value} onChange={onChange} fajr={fajr} label={label} />,
    services,
  );
  const select = screen.getByRole("combobox");
  const labels = () => listLabels(select);
  return { onChange, select, labels };
}

const flush = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("SoundPicker entries", () => {
  it("lists the catalogue and the file choice; only the Fajr list marks the Fajr phrase", () => {
    const adhan = renderPicker(catalogueChoice("nabawi")!);
    expect(adhan.labels()).toEqual([
      "أذان يختمه دعاء ما بعد الأذان",
      "أذان جميل",
      "اختيار ملف من الجهاز…",
    ]);
    expect(listValue(adhan.select)).toBe("bundled:nabawi");
    cleanup();

    const fajr = renderPicker(catalogueChoice("nabawi")!, true);
    // no shipped recording is known to hold the Fajr phrase
    expect(fajr.labels().filter((l) => l?.endsWith(MARK))).toEqual([]);
  });

  it("shows a stored recording that does not ship as the default that plays instead", () => {
    const stored: SoundChoice = {
      kind: "bundled",
      id: "malmo-fajr-2012",
      name: "أذان الفجر - مسجد مالمو",
    };
    const { labels, select } = renderPicker(stored, true);
    expect(labels()).not.toContain(stored.name);
    expect(listValue(select)).toBe("bundled:nabawi");
  });

  it("shows a stored file as its own selected entry before the pick entry", () => {
    const { labels, select } = renderPicker(
      { kind: "file", uri: "/home/me/a.mp3", name: "a.mp3" },
      true,
    );
    expect(labels().slice(-2)).toEqual(["a.mp3", "اختيار ملف من الجهاز…"]);
    expect(listValue(select)).toBe("file");
  });
});

describe("SoundPicker choices", () => {
  it("gives the catalogue choice for a sound", () => {
    const { onChange, select } = renderPicker(catalogueChoice("nabawi")!, true);
    chooseEntry(select, "bundled:velmora");
    expect(onChange.mock.calls).toEqual([[catalogueChoice("velmora")]]);
  });

  it("stores a picked file with its path and the name after the last separator", async () => {
    host.answers["plugin:dialog|open"] = "C:\\Users\\me\\Music\\my adhan.mp3";
    const { onChange, select } = renderPicker(catalogueChoice("nabawi")!, false, "صوت أذان الظهر");
    chooseEntry(select, "pick");
    await flush();
    expect(host.calls[0].args).toMatchObject({
      title: "صوت أذان الظهر: اختيار ملف من الجهاز",
      multiple: false,
      directory: false,
      filters: [{ name: "ملفات صوتية", extensions: ["mp3", "wav", "ogg", "m4a", "flac"] }],
    });
    expect(onChange).toHaveBeenCalledWith({
      kind: "file",
      uri: "C:\\Users\\me\\Music\\my adhan.mp3",
      name: "my adhan.mp3",
    });
  });

  it("changes nothing when the dialog is cancelled and shows the stored sound again", async () => {
    host.answers["plugin:dialog|open"] = null;
    const { onChange, select } = renderPicker(catalogueChoice("velmora")!);
    chooseEntry(select, "pick");
    await flush();
    expect(onChange).not.toHaveBeenCalled();
    expect(listValue(select)).toBe("bundled:velmora");
  });
});
