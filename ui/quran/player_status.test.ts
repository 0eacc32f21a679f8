import { describe, expect, it } from "vitest";
import { IDLE_PLAYER, type PlayerState } from "./player";
import { statusLine } from "./player_status";

const playing = (
  surah: number,
  ayah: number,
  status: PlayerState["status"] = "playing",
): PlayerState => ({
  status,
  surah,
  ayah,
  reciterId: "alafasy",
  error: null,
});

describe("player bar status line", () => {
  it.each([
    {
      why: "the download's error first",
      player: { ...IDLE_PLAYER, error: "E1" },
      entry: { done: 0, total: 2, error: "E2" },
      text: "E2",
      isError: true,
    },
    {
      why: "then the player's error, over a running download",
      player: { ...IDLE_PLAYER, error: "E1" },
      entry: { done: 1, total: 2 },
      text: "E1",
      isError: true,
    },
    {
      why: "another surah",
      player: playing(18, 3),
      entry: { done: 1, total: 2 },
      text: "يُتلى الآن: سورة الكهف، اضغط للانتقال",
      isError: false,
    },
    {
      why: "this surah loading",
      player: playing(2, 3, "loading"),
      entry: undefined,
      text: "جارٍ التحميل…",
      isError: false,
    },
    {
      why: "this surah's basmala",
      player: playing(2, 0),
      entry: undefined,
      text: "البسملة",
      isError: false,
    },
    {
      why: "this surah's verse",
      player: playing(2, 255, "paused"),
      entry: { done: 1, total: 2 },
      text: "الآية ٢٥٥",
      isError: false,
    },
    {
      why: "a download's percentage",
      player: IDLE_PLAYER,
      entry: { done: 143, total: 287 },
      text: "تحميل السورة ٥٠٪",
      isError: false,
    },
    {
      why: "a download of nothing yet",
      player: IDLE_PLAYER,
      entry: { done: 0, total: 0 },
      text: "تحميل السورة ٠٪",
      isError: false,
    },
  ])("$why", ({ player, entry, text, isError }) => {
    expect(statusLine(player, 2, entry, true, "arab")).toEqual({ text, isError });
  });

  it("stored or streamed when nothing else applies", () => {
    expect(statusLine(IDLE_PLAYER, 2, undefined, true, "arab").text).toBe(
      "محمّلة، تعمل بدون إنترنت",
    );
    expect(statusLine(IDLE_PLAYER, 2, undefined, false, "arab").text).toBe("عبر الإنترنت");
  });
});
