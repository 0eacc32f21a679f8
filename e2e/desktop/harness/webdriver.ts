// Driving the program's page through WebKitWebDriver.
import type { BridgeCommands } from "../../../ui/app/services/bridge_contract.generated";
import { waitFor } from "./commands";
import { env } from "./env";
import { programPids } from "./processes";
import { waitForWindow, type WindowState } from "./windows";

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

async function webdriver(method: string, path: string, body?: Json): Promise<Json> {
  const response = await fetch(`${env.webdriver}${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as { value: Json };
  if (!response.ok)
    throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(reply.value)}`);
  return reply.value;
}

export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: string };

// Sessions not yet ended, for stopEverything.
const openSessions = new Set<Session>();

/** Ends every session still open. */
export async function endSessions(): Promise<void> {
  await Promise.all([...openSessions].map((s) => s.end()));
}

/** A driver session: the driver starts the program with `args` and drives its page. */
export class Session {
  private constructor(
    readonly id: string,
    readonly pid: number,
  ) {}

  /**
   * `binary` may be a wrapper that runs the program (see `exitRecordingBinary`); `program` is
   * the executable that ends up running, when it is not the build's.
   */
  static async start(args: string[] = [], binary = env.bin, program = env.bin): Promise<Session> {
    const before = new Set(programPids(program));
    const value = (await webdriver("POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
      },
    })) as { sessionId: string };
    const pid = await waitFor("the driven program's process", () =>
      programPids(program).find((p) => !before.has(p)),
    );
    const session = new Session(value.sessionId, pid);
    openSessions.add(session);
    await waitFor("the bridge in the page", () => session.execute("return !!window.__noorviaHost"));
    return session;
  }

  /** Opens `url` in the program's window and waits for the bridge there. */
  async navigate(url: string): Promise<void> {
    await webdriver("POST", `/session/${this.id}/url`, { url });
    await waitFor(`the bridge in ${url}`, () => this.execute("return !!window.__noorviaHost"));
  }

  execute<T = unknown>(script: string, args: Json[] = []): Promise<T> {
    return webdriver("POST", `/session/${this.id}/execute/sync`, {
      script,
      args,
    }) as Promise<T>;
  }

  /** `script` ends by calling its last argument (`arguments[arguments.length - 1]`) with the result. */
  executeAsync<T = unknown>(script: string, args: Json[] = []): Promise<T> {
    return webdriver("POST", `/session/${this.id}/execute/async`, {
      script,
      args,
    }) as Promise<T>;
  }

  /**
   * Calls a bridge command from the page as the interface does. The name is the contract's;
   * the arguments are any JSON, so a case may send ones the core must refuse.
   */
  invoke(cmd: keyof BridgeCommands, args: Json = {}): Promise<InvokeOutcome> {
    return this.executeAsync<InvokeOutcome>(
      `const done = arguments[arguments.length - 1];
       window.__noorviaHost.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: String(error) }));`,
      [cmd, args],
    );
  }

  /** A real click on the first element matching `selector`, as the user's would be. */
  async click(selector: string): Promise<void> {
    const element = (await webdriver("POST", `/session/${this.id}/element`, {
      using: "css selector",
      value: selector,
    })) as Record<string, string>;
    const id = Object.values(element)[0];
    await webdriver("POST", `/session/${this.id}/element/${id}/click`, {});
  }

  /** The page as the window shows it, as PNG bytes. */
  async screenshot(): Promise<Buffer> {
    const png = (await webdriver("GET", `/session/${this.id}/screenshot`)) as string;
    return Buffer.from(png, "base64");
  }

  async end(): Promise<void> {
    openSessions.delete(this);
    try {
      await webdriver("DELETE", `/session/${this.id}`);
    } catch {
      // the program may already be gone; the driver drops the session either way
    }
  }
}

/** A session on the program started with `args`, once its main window is on screen. */
export async function startShown(
  args: string[] = [],
): Promise<{ session: Session; window: WindowState }> {
  const session = await Session.start(args);
  const window = await waitForWindow(session.pid, "shown", (w) => w.mapped);
  return { session, window };
}
