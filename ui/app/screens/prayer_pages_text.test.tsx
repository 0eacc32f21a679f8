// @vitest-environment happy-dom
// The pages the prayer tab opens that no other component test opens, each with a text that
// carries marks: it is drawn by the shaper (and the watch in vitest.setup.ts fails a case that
// shows any such text as plain text).
import { cleanup, waitFor } from "@testing-library/preact";
import type { FunctionComponent } from "preact";
import { afterEach, expect, it } from "vitest";
import { HijriCalendarPage } from "../../calendar/HijriCalendarPage";
import { DEFAULT_SETTINGS, type Settings } from "../models/settings";
import { CAIRO } from "../testing/places";
import { createTestServices, renderWithServices } from "../testing/test_services";
import { QiblaPage } from "../../qibla/QiblaPage";
import { TimetablePage } from "../../timetable/TimetablePage";

afterEach(cleanup);

const PAGES: [string, FunctionComponent<{ back: () => void }>, Partial<Settings>, string][] = [
  [
    "the qibla",
    QiblaPage,
    {},
    "الزاوية مقيسة مع عقارب الساعة من الشمال الحقيقي على أقصر طريق إلى الكعبة. شمال البوصلة المغناطيسية يبتعد عنه قليلاً في كثير من البلاد.",
  ],
  [
    "the Hijri calendar moved a day",
    HijriCalendarPage,
    { hijriAdjustment: 1 },
    "التاريخ معدَّل بتقديم يوم كما في الإعدادات.",
  ],
  ["the timetable", TimetablePage, {}, "تصدير ١٢ شهرًا"],
];

it.each(PAGES)("%s draws its texts with marks from outlines", async (_, Page, settings, text) => {
  const services = createTestServices();
  services.settings.set({ ...structuredClone(DEFAULT_SETTINGS), location: CAIRO, ...settings });
  renderWithServices(<Page back={() => {}} />, services);
  await waitFor(() =>
    expect(
      [...document.querySelectorAll(".shaped-text[data-drawn]")].map((e) => e.textContent),
    ).toContain(text),
  );
});
