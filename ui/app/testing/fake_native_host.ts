// Test double for the object the native host injects; records every call so tests can
// watch what the real bridge sends.
import type { NativeHost } from "../services/bridge";

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

export interface FakeNativeHost extends NativeHost {
  calls: RecordedCall[];
  /** Answers by command name; a function gets the arguments, an Error rejects. */
  answers: Record<string, unknown>;
  emit(event: string, payload: unknown): void;
  commands(): string[];
}

export function createFakeNativeHost(answers: Record<string, unknown> = {}): FakeNativeHost {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const fake: FakeNativeHost = {
    calls: [],
    answers,
    emit(event, payload) {
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
    commands() {
      return fake.calls.map((c) => c.cmd);
    },
    invoke(cmd, args = {}) {
      const argRecord = args as Record<string, unknown>;
      fake.calls.push({ cmd, args: argRecord });
      const answer = fake.answers[cmd];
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
