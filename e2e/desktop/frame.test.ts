// The first run on the real program (choose a city, see the day's times), then an alarm fired by
// the real scheduler: the overlay shows the alarm, Escape stops the adhan, the overlay closes and
// the window no longer stays above the others.
import { afterEach, describe, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { run, toneForCases, waitFor } from "./harness/commands";
import { NO_AUDIO, skipFor } from "./harness/env";
import { Session } from "./harness/webdriver";
import { mainWindow, waitForWindow } from "./harness/windows";
import { SETTINGS_KEY } from "../../ui/app/models/settings";

afterEach(stopEverything);

const TITLE = "حان الآن موعد أذان العشاء";
const BODY = "القاهرة — تجربة";
const tone = toneForCases("frame-tone.mp3", 523);

/** Clicks the first button of the visible page whose text is `label`. */
async function click(session: Session, label: string): Promise<void> {
  const clicked = await session.execute<boolean>(
    `const button = [...document.querySelectorAll("button")].find(
       (b) => b.offsetParent !== null && b.textContent.trim() === arguments[0]);
     if (button) button.click();
     return !!button;`,
    [label],
  );
  expect(clicked, `a visible button "${label}"`).toBe(true);
}

const text = (session: Session, selector: string) =>
  session.execute<string | null>(
    "return document.querySelector(arguments[0])?.textContent ?? null",
    [selector],
  );

async function chooseCairo(session: Session): Promise<void> {
  await waitFor(
    "the first-run banner",
    async () => (await text(session, ".first-run strong")) === "اختر مدينتك أولاً",
    30_000,
  );
  expect(await session.execute("return document.querySelectorAll('.times-card li').length")).toBe(
    0,
  );
  await click(session, "اختيار المدينة");
  await waitFor("the focused city search", () =>
    session.execute<boolean>(
      "return document.activeElement?.classList.contains('city-search') === true",
    ),
  );
  await session.execute(
    `const field = document.activeElement;
     field.value = "cairo";
     field.dispatchEvent(new Event("input", { bubbles: true }));`,
  );
  await waitFor(
    "Cairo in the results",
    async () =>
      (await session.execute<number>(
        "return [...document.querySelectorAll('.city-row .city-name')].filter((n) => n.textContent === 'القاهرة').length",
      )) > 0,
  );
  await session.execute(
    "[...document.querySelectorAll('.city-row')].find((r) => r.querySelector('.city-name').textContent === 'القاهرة').click()",
  );
  await waitFor(
    "the six times",
    async () =>
      (await session.execute<number>(
        "return document.querySelectorAll('.times-card li').length",
      )) === 6,
  );
}

const noAudio = skipFor("the first-run adhan overlay case", NO_AUDIO);

describe("first run and the adhan overlay", () => {
  test.skipIf(noAudio)(
    "a city chosen by search shows the times; an alarm's adhan shows the overlay until Escape",
    async () => {
      const session = await Session.start();
      // the profile is shared by every case of the run, which may come in any order: a city an
      // earlier case stored would hide the first-run banner, so this case begins without one
      await session.execute("localStorage.removeItem(arguments[0])", [SETTINGS_KEY]);
      await session.navigate(await session.execute<string>("return location.href"));
      await chooseCairo(session);
      expect(await text(session, ".city-button")).toBe("القاهرة");
      expect(await text(session, ".method-line")).toBe(
        "طريقة الحساب: الهيئة المصرية العامة للمساحة",
      );
      const times = await session.execute<string[]>(
        "return [...document.querySelectorAll('.times-card .row-time')].map((t) => t.textContent)",
      );
      for (const time of times) expect(time).toMatch(/^[٠-٩]{1,2}:[٠-٩]{2} [صم]$/);

      const alarm = {
        id: 990_101,
        triggerAt: Date.now() + 3000,
        kind: "adhan",
        event: "isha",
        title: TITLE,
        body: BODY,
        sound: tone(),
        url: null,
      };
      // the page's own sync, 500 ms after the city was chosen, replaces the schedule: push until fired
      await waitFor(
        "the overlay",
        async () => {
          await session.invoke("set_preferences", {
            prefs: { volume: 0.5, showWindowOnAdhan: true },
          });
          await session.invoke("set_schedule", { alarms: [alarm] });
          return (await text(session, '[role="alertdialog"] h2')) === TITLE;
        },
        12_000,
        500,
      );
      expect(await text(session, '[role="alertdialog"] p')).toBe(BODY);
      expect(await session.execute("return document.activeElement?.textContent")).toBe(
        "إيقاف الأذان",
      );
      const window = await waitForWindow(
        session.pid,
        "above the others",
        (w) => w.mapped && w.above,
      );

      await run("xdotool", ["windowactivate", "--sync", window.id]);
      await run("xdotool", ["key", "--clearmodifiers", "Escape"]);
      await waitFor(
        "the overlay to close",
        async () => (await text(session, '[role="alertdialog"]')) === null,
        3000,
      );
      expect(await session.invoke("is_adhan_playing")).toEqual({
        ok: true,
        value: false,
      });
      await waitForWindow(session.pid, "no longer above", (w) => !w.above);
      expect((await mainWindow(session.pid))?.mapped).toBe(true);
      await session.end();
    },
  );
});
