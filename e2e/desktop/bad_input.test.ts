// Hostile calls from the page: each gets its error, none ends the program or changes the
// schedule it holds.
import { readFileSync, writeFileSync } from "node:fs";
import { afterEach, expect, test } from "vitest";
import { stopEverything } from "./harness/cleanup";
import { waitFor } from "./harness/commands";
import { webProcessOf } from "./harness/processes";
import { Session, startShown } from "./harness/webdriver";

let session: Session;
afterEach(stopEverything);

/**
 * The outcome of one call through the page's own bridge, however it settles. The arguments
 * are made in the page from `argsSource`, so that what the page itself can make (half a
 * surrogate pair, huge arrays) reaches the bridge as the page makes it.
 */
function invoke(cmd: string, argsSource: string): Promise<{ value?: unknown; error?: string }> {
  return session.execute(
    `const alarm = (id, triggerAt) => ({ id, triggerAt, kind: "adhan", title: "الفجر", body: "حان وقت الصلاة" });
     const nested = (depth) => { let v = []; for (let i = 0; i < depth; i++) v = [v]; return v; };
     return window.__noorviaHost.invoke(arguments[0], (${argsSource})).then(
       (value) => ({ value }), (error) => ({ error: String(error) }));`,
    [cmd],
  );
}

test("every hostile call is answered with its error and the schedule stays as it was", async () => {
  ({ session } = await startShown());
  const later = Date.now() + 3_600_000;
  expect(await invoke("set_schedule", `{ alarms: [alarm(1, ${later})] }`)).toEqual({ value: 1 });
  const next = await invoke("next_alarm", "{}");

  const schedule = "invalid argument `alarms` for command `set_schedule`: expected";
  const cases: [string, string, string, string][] = [
    ["a wrong type", "set_schedule", `{ alarms: "all" }`, `${schedule} an array of alarms`],
    [
      "too many alarms",
      "set_schedule",
      `{ alarms: Array(2001).fill(alarm(2, ${later})) }`,
      `${schedule} at most 2000 alarms`,
    ],
    [
      "a huge array",
      "set_schedule",
      "{ alarms: Array(1_000_000).fill(0) }",
      "invalid bridge message: larger than 1048576 bytes",
    ],
    [
      "deep nesting",
      "set_schedule",
      "{ alarms: nested(5000) }",
      "invalid bridge message: nested deeper than 64 levels",
    ],
    ["an unknown command", "drop_tables", "{}", "command `drop_tables` not found"],
    [
      "a record of the wrong shape",
      "set_preferences",
      `{ prefs: { volume: "loud", showWindowOnAdhan: true } }`,
      "invalid argument `prefs` for command `set_preferences`: ",
    ],
  ];
  for (const [label, cmd, args, error] of cases) {
    const answer = await invoke(cmd, args);
    expect(answer.error, label).toBeDefined();
    expect(answer.error!.startsWith(error), `${label}: ${answer.error}`).toBe(true);
  }

  // Half a surrogate pair is read as U+FFFD: the call goes through, naming no file there is.
  expect(await invoke("play_adhan", "{ sound: String.fromCharCode(0xd800) }")).toEqual({
    value: null,
  });
  expect(await invoke("stop_adhan", "{}")).toEqual({ value: null });

  // Messages the page's bridge would never write, handed to the bridge as its own calls are:
  // nobody waits on them, but none may run or end the program.
  const raw = [
    `{"id":900,"cmd":"set_schedule","args":{"alarms":[]},"args":{"alarms":[]}}`,
    `{"id":"901","cmd":"set_schedule","args":{"alarms":[]}}`,
    `{"id":902,"cmd":"set_schedule","args":{"alarms":[]}} trailing`,
    `{"id":903,"cmd":"set_preferences","args":{"prefs":{"volume":NaN,"showWindowOnAdhan":true}}}`,
    `{"id":904,"cmd":"set_preferences","args":{"prefs":{"volume":1e999,"showWindowOnAdhan":true}}}`,
    `{"id":"\\u0645","cmd":"set_schedule","args":{"alarms":[]}}`,
    `{"id":905,"cmd":"set_schedule","args":{"alarms":${"[".repeat(100_000)}${"]".repeat(100_000)}}}`,
  ];
  await session.execute(
    `for (const text of arguments[0])
       window.dispatchEvent(new CustomEvent("noorvia-call", { detail: text }));`,
    [raw as never],
  );
  expect(await invoke("next_alarm", "{}")).toEqual(next);
});

/** Resident memory of `pid` now, in MiB, after forgetting its peak so far. */
function residentFromNow(pid: number): number {
  writeFileSync(`/proc/${pid}/clear_refs`, "5");
  return Number(/^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))![1]) / 1024;
}
const peakResident = (pid: number) =>
  Number(/^VmHWM:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))![1]) / 1024;

test("the page's scripts cannot reach the message handler, and a flood of 1 MiB calls is refused before it is posted", async () => {
  session = await Session.start(["--hidden"]);
  await session.navigate("app://main/e2e-blank");
  expect(await session.execute("return typeof window.webkit?.messageHandlers?.noorvia")).toBe(
    "undefined",
  );

  const web = await waitFor("the web process", () => webProcessOf(session.pid));
  const before = { program: residentFromNow(session.pid), web: residentFromNow(web) };
  // 3,000 calls of 1 MiB each, through the door the page's world has (the handler itself, were
  // it reachable), all in one task: the bridge posts only what its bound holds, 8 MiB, and
  // refuses every other call unread.
  const outcome = await session.executeAsync<Record<string, number>>(
    `const done = arguments[arguments.length - 1];
     const pad = "x".repeat((1 << 20) - 64);
     const outcome = { posted: 0, refused: 0, answered: 0 };
     window.addEventListener("noorvia-answer", (event) => {
       const [id, ok] = JSON.parse(event.detail);
       if (id >= 1000000 && ok && ++outcome.answered === outcome.posted) done(outcome);
     });
     const handler = window.webkit?.messageHandlers?.noorvia;
     for (let i = 0; i < 3000; i++) {
       const text = '{"id":' + (1000000 + i) + ',"cmd":"is_adhan_playing","args":{"p":"' + pad + '"}}';
       if (handler) handler.postMessage(text);
       const call = new CustomEvent("noorvia-call", { detail: text, cancelable: true });
       if (handler || window.dispatchEvent(call)) outcome.posted++;
       else outcome.refused++;
     }`,
  );
  expect(outcome).toEqual({ posted: 8, refused: 2992, answered: 8 });
  // Posted straight to the handler, the same flood waited in the program, over a gigabyte.
  expect(peakResident(session.pid) - before.program).toBeLessThan(64);
  expect(peakResident(web) - before.web).toBeLessThan(64);
  expect(await session.invoke("is_adhan_playing")).toEqual({ ok: true, value: false });
}, 120_000);
