// Test double for the object the native host injects; records every call so tests can
// watch what the real bridge sends.
import type {
  BridgeCommandAnswer,
  BridgeCommandArgs,
  BridgeCommandName,
  BridgeEventName,
  BridgeEvents,
  NativeHost,
} from "../services/bridge";

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

/** Answers by command name; a function gets the arguments, an Error rejects. */
export type FakeAnswers = {
  [C in BridgeCommandName]?:
    | BridgeCommandAnswer<C>
    | Error
    | ((args: BridgeCommandArgs<C>) => BridgeCommandAnswer<C> | Error | Promise<unknown>);
};

/** One event as the core sends it: its name and its payload. */
export type Emission = {
  [E in BridgeEventName]: [event: E, payload: BridgeEvents[E]];
}[BridgeEventName];

export interface FakeNativeHost extends NativeHost {
  calls: RecordedCall[];
  answers: FakeAnswers;
  emit(...emission: Emission): void;
  commands(): string[];
}

export function createFakeNativeHost(answers: FakeAnswers = {}): FakeNativeHost {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const fake: FakeNativeHost = {
    calls: [],
    answers,
    emit(event, payload: unknown) {
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
    commands() {
      return fake.calls.map((c) => c.cmd);
    },
    invoke(cmd, args = {}) {
      const argRecord = args as Record<string, unknown>;
      fake.calls.push({ cmd, args: argRecord });
      const answer: unknown = fake.answers[cmd as BridgeCommandName];
      const value = typeof answer === "function" ? answer(argRecord) : answer;
      if (value instanceof Error) return Promise.reject(value.message);
      return Promise.resolve(value ?? null);
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      set.add(handler);
      return Promise.resolve(() => set.delete(handler));
    },
  };
  return fake;
}
