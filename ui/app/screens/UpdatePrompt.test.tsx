// @vitest-environment happy-dom
import { act, cleanup, fireEvent, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  UPDATE_CHECK_INTERVAL,
  UPDATE_FIRST_CHECK_DELAY,
  UPDATE_FAILED,
  UpdatePrompt,
  updateNotificationBody,
} from "./UpdatePrompt";
import { DEFAULT_SETTINGS } from "../models/settings";
import type { BridgeCommandName, UpdateDownloadEvent, UpdateInfo } from "../services/bridge";
import { createTestServices, renderWithServices } from "../testing/test_services";

const CHECK = "plugin:updater|check";
const INSTALL = "plugin:updater|download_and_install";
const NOTIFY = "plugin:notification|notify";
const RELAUNCH = "plugin:process|relaunch";

const services = createTestServices();
const { host } = services;

const offer = (version: string, body: string | null = "إصلاحات\nوتحسينات"): UpdateInfo => ({
  version,
  currentVersion: "0.9.0",
  date: "2026-12-20T10:00:00Z",
  body,
  rawJson: { version },
});

/** Lets the awaited bridge calls settle after timers or clicks. */
const settle = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
const advance = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
const dialog = () => screen.queryByRole("dialog");
const count = (cmd: string) => host.commands().filter((c) => c === cmd).length;
const click = async (name: string) => {
  fireEvent.click(screen.getByRole("button", { name }));
  await settle();
};

function deferred() {
  let resolve!: (value: unknown) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<unknown>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

// whether the program's window is hidden (in the tray), as the web view reports it to the page
let windowHidden = true;
Object.defineProperty(document, "visibilityState", {
  configurable: true,
  get: () => (windowHidden ? "hidden" : "visible"),
});

beforeEach(async () => {
  windowHidden = true;
  vi.useFakeTimers();
  host.calls.length = 0;
  for (const key of Object.keys(host.answers)) delete host.answers[key as BridgeCommandName];
  services.settings.set(structuredClone(DEFAULT_SETTINGS));
  renderWithServices(<UpdatePrompt />, services);
  await settle();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("checking", () => {
  it("asks first after the delay, then once a day, and offers with a notification while hidden", async () => {
    host.answers[CHECK] = offer("0.9.1");
    await advance(UPDATE_FIRST_CHECK_DELAY - 1);
    expect(count(CHECK)).toBe(0);
    await advance(1);
    expect(count(CHECK)).toBe(1);

    const shown = dialog()!;
    expect(shown.querySelector("h2")!.textContent).toBe("يتوفر تحديث جديد");
    expect(shown.querySelector(".update-version")!.textContent).toBe("نورفيا ٠.٩.١");
    expect(shown.querySelector(".update-notes")!.textContent).toBe("إصلاحات\nوتحسينات");
    expect(host.calls.find((c) => c.cmd === NOTIFY)!.args).toEqual({
      title: "نورفيا: يتوفر تحديث جديد",
      body: "النسخة ٠.٩.١ جاهزة. افتح البرنامج للتحديث.",
    });

    // the daily checks are counted from mounting, not from the first check
    await advance(UPDATE_CHECK_INTERVAL - UPDATE_FIRST_CHECK_DELAY - 1);
    expect(count(CHECK)).toBe(1);
    await advance(1);
    expect(count(CHECK)).toBe(2);
    expect(count(NOTIFY)).toBe(1); // the same version is notified once
  });

  it.each<{ name: string; answer: Error | null }>([
    { name: "no newer version", answer: null },
    { name: "an unreachable server", answer: new Error("network: connection refused") },
    { name: "an invalid pub_date", answer: new Error("manifest: pub_date is not RFC 3339") },
  ])("shows nothing for $name", async ({ answer }) => {
    host.answers[CHECK] = answer;
    await advance(UPDATE_FIRST_CHECK_DELAY);
    expect(count(CHECK)).toBe(1);
    expect(dialog()).toBeNull();
    expect(count(NOTIFY)).toBe(0);
  });

  it.each([null, "", "  \n"])("shows no notes block for notes %j", async (body) => {
    host.answers[CHECK] = offer("0.9.1", body);
    await advance(UPDATE_FIRST_CHECK_DELAY);
    expect(dialog()).not.toBeNull();
    expect(dialog()!.querySelector(".update-notes")).toBeNull();
  });

  it("writes the version in Latin digits when the user chose them, in the prompt and the notification", async () => {
    services.settings.set({ numerals: "latn" });
    host.answers[CHECK] = offer("1.10.2");
    await advance(UPDATE_FIRST_CHECK_DELAY);
    expect(dialog()!.querySelector(".update-version")!.textContent).toBe("نورفيا 1.10.2");
    expect(host.calls.find((c) => c.cmd === NOTIFY)!.args.body).toBe(
      "النسخة 1.10.2 جاهزة. افتح البرنامج للتحديث.",
    );
  });

  it("a shown window gets the prompt only, and the version is not notified once hidden", async () => {
    windowHidden = false;
    host.answers[CHECK] = offer("0.9.1");
    await advance(UPDATE_FIRST_CHECK_DELAY);
    expect(dialog()).not.toBeNull();
    expect(count(NOTIFY)).toBe(0);

    // the prompt is still up when the window comes back: nothing new to announce
    windowHidden = true;
    await advance(UPDATE_CHECK_INTERVAL);
    expect(count(CHECK)).toBe(2);
    expect(count(NOTIFY)).toBe(0);

    host.answers[CHECK] = offer("0.9.2");
    await advance(UPDATE_CHECK_INTERVAL);
    expect(host.calls.filter((c) => c.cmd === NOTIFY).map((c) => c.args.body)).toEqual([
      updateNotificationBody("0.9.2", "arab"),
    ]);
  });

  it("still offers when the notification cannot be shown", async () => {
    host.answers[CHECK] = offer("0.9.1");
    host.answers[NOTIFY] = new Error("no notification daemon");
    await advance(UPDATE_FIRST_CHECK_DELAY);
    expect(dialog()).not.toBeNull();
  });

  it("after لاحقاً keeps the same version away but offers a newer one", async () => {
    host.answers[CHECK] = offer("0.9.1");
    await advance(UPDATE_FIRST_CHECK_DELAY);
    await click("لاحقاً");
    expect(dialog()).toBeNull();

    await advance(UPDATE_CHECK_INTERVAL);
    expect(count(CHECK)).toBe(2);
    expect(dialog()).toBeNull();
    expect(count(NOTIFY)).toBe(1);

    host.answers[CHECK] = offer("0.9.2");
    await advance(UPDATE_CHECK_INTERVAL);
    expect(dialog()!.querySelector(".update-version")!.textContent).toBe("نورفيا ٠.٩.٢");
    expect(host.calls.filter((c) => c.cmd === NOTIFY).map((c) => c.args.body)).toEqual([
      updateNotificationBody("0.9.1", "arab"),
      updateNotificationBody("0.9.2", "arab"),
    ]);
  });
});

describe("installing", () => {
  const progressLine = () => screen.queryByRole("status")?.textContent ?? null;
  const emit = <E extends UpdateDownloadEvent["event"]>(
    event: E,
    data: Extract<UpdateDownloadEvent, { event: E }>["data"],
  ) => void act(() => host.emit("updater-download", { event, data } as UpdateDownloadEvent));

  async function startInstall() {
    host.answers[CHECK] = offer("0.9.1");
    const download = deferred();
    host.answers[INSTALL] = () => download.promise;
    await advance(UPDATE_FIRST_CHECK_DELAY);
    await click("تحديث الآن");
    return download;
  }

  it("shows the share received, then relaunches on the installed version", async () => {
    const download = await startInstall();
    expect(progressLine()).toBe("جارٍ تنزيل التحديث ٠٪ …");
    expect(screen.queryByRole("button")).toBeNull();

    emit("Started", { contentLength: 3000 });
    emit("Progress", { chunkLength: 1000 });
    expect(progressLine()).toBe("جارٍ تنزيل التحديث ٣٣٪ …");
    emit("Progress", { chunkLength: 1000 });
    emit("Finished", {});
    expect(progressLine()).toBe("جارٍ تنزيل التحديث ٦٧٪ …");
    expect(count(RELAUNCH)).toBe(0);

    download.resolve(null);
    await settle();
    expect(host.commands().slice(-2)).toEqual([INSTALL, RELAUNCH]);
  });

  it("stays at 0 % when the server gives no length", async () => {
    const download = await startInstall();
    emit("Started", { contentLength: 0 });
    emit("Progress", { chunkLength: 65536 });
    emit("Progress", { chunkLength: 65536 });
    expect(progressLine()).toBe("جارٍ تنزيل التحديث ٠٪ …");
    download.resolve(null);
    await settle();
    expect(count(RELAUNCH)).toBe(1);
  });

  it.each<{ name: string; fail: (d: ReturnType<typeof deferred>) => void }>([
    { name: "a signature mismatch", fail: (d) => d.reject(new Error("signature: wrong key")) },
    {
      name: "a failed relaunch",
      fail: (d) => {
        host.answers[RELAUNCH] = new Error("relaunch: exec failed");
        d.resolve(null);
      },
    },
  ])(
    "after $name shows the error with both buttons, and a retry starts afresh",
    async ({ fail }) => {
      const download = await startInstall();
      emit("Started", { contentLength: 100 });
      emit("Progress", { chunkLength: 50 });
      fail(download);
      await settle();
      expect(screen.getByRole("alert").textContent).toBe(
        "تعذّر التحديث. تأكد من الاتصال بالإنترنت وحاول مرة أخرى.",
      );
      expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
        "تحديث الآن",
        "لاحقاً",
      ]);

      // the retry starts from 0 and waits on a download of its own
      host.answers[INSTALL] = () => new Promise(() => {});
      await click("تحديث الآن");
      expect(progressLine()).toBe("جارٍ تنزيل التحديث ٠٪ …");
      expect(screen.queryByRole("alert")).toBeNull();
      expect(count(INSTALL)).toBe(2);
    },
  );

  it.each([
    [
      "a copy the package manager updates",
      "نورفيا مثبّت على مستوى النظام، فحدّثه من مدير الحزم (مثل apt).",
      null,
    ],
    ["a diagnostic quoting Arabic", 'manifest: "notes" is not a string: "ملاحظات"', UPDATE_FAILED],
    ["a reason that is not text", { code: 1 }, UPDATE_FAILED],
  ])(
    "after a refusal for %s tells the user the core's reason only when it is theirs",
    async (_, reason, shown) => {
      host.answers[CHECK] = offer("0.9.1");
      host.answers[INSTALL] = () => Promise.reject(reason);
      await advance(UPDATE_FIRST_CHECK_DELAY);
      await click("تحديث الآن");
      expect(screen.getByRole("alert").textContent).toBe(shown ?? reason);
      expect(count(RELAUNCH)).toBe(0);
      expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual([
        "تحديث الآن",
        "لاحقاً",
      ]);
    },
  );

  it("a daily check during the download leaves it running", async () => {
    await startInstall();
    emit("Started", { contentLength: 10 });
    emit("Progress", { chunkLength: 5 });
    await advance(UPDATE_CHECK_INTERVAL);
    expect(progressLine()).toBe("جارٍ تنزيل التحديث ٥٠٪ …");
    expect(screen.queryByRole("button")).toBeNull();
  });
});
