// Hostile calls from the page: each gets its error, none ends the program or changes the
// schedule it holds.
import { afterEach, expect, test } from "vitest";
import { type Session, startShown, stopEverything } from "./harness";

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

  // Messages the page's bridge would never write, posted straight to the handler: nobody
  // waits on them, but none may run or end the program.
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
    `for (const text of arguments[0]) window.webkit.messageHandlers.noorvia.postMessage(text);`,
    [raw as never],
  );
  expect(await invoke("next_alarm", "{}")).toEqual(next);
});
