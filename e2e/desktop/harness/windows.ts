// The program's windows as the window manager sees them, and the user's keys and closes.
import { run, runOk, waitFor } from "./commands";
import { APP_TITLE } from "./env";

export interface WindowState {
  id: string;
  mapped: boolean;
  above: boolean;
  minimised: boolean;
  focused: boolean;
}

/** The main window of process `pid`, or undefined while it has none. */
export async function mainWindow(pid: number): Promise<WindowState | undefined> {
  const found = await run("xdotool", ["search", "--pid", String(pid), "--name", `^${APP_TITLE}$`]);
  const ids = found.stdout.split("\n").filter(Boolean);
  if (ids.length === 0) return undefined;
  const active = (await run("xdotool", ["getactivewindow"])).stdout.trim();
  const states = (await Promise.all(ids.map((id) => windowState(id, active)))).filter(
    (s) => s !== undefined,
  );
  return states.find((s) => s.mapped) ?? states[0];
}

// Undefined for windows of the same title that are not application windows (GTK's leader
// window, the XEmbed tray icon).
async function windowState(id: string, active: string): Promise<WindowState | undefined> {
  const type = (await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"])).stdout;
  if (!type.includes("_NET_WM_WINDOW_TYPE_NORMAL")) return undefined;
  const info = await runOk("xwininfo", ["-id", id]);
  const netState = (await run("xprop", ["-id", id, "_NET_WM_STATE"])).stdout;
  return {
    id,
    mapped: /Map State: IsViewable/.test(info),
    above: netState.includes("_NET_WM_STATE_ABOVE"),
    minimised: netState.includes("_NET_WM_STATE_HIDDEN"),
    focused: active === id,
  };
}

/** Waits until the main window of `pid` satisfies `test`; returns its state. */
export function waitForWindow(
  pid: number,
  what: string,
  test: (w: WindowState) => boolean,
  timeoutMs = 10_000,
): Promise<WindowState> {
  return waitFor(
    `the window ${what}`,
    async () => {
      const w = await mainWindow(pid);
      return w && test(w) ? w : undefined;
    },
    timeoutMs,
  );
}

/** The first visible window of process `pid` whose name matches `name` and whose type is `type`. */
async function visibleWindowOfType(
  pid: number,
  name: string,
  type: string,
): Promise<string | undefined> {
  const ids = (
    await run("xdotool", ["search", "--onlyvisible", "--pid", String(pid), "--name", name])
  ).stdout
    .split("\n")
    .filter(Boolean);
  for (const id of ids) {
    const types = (await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"])).stdout;
    if (types.includes(type)) return id;
  }
  return undefined;
}

/** A mapped dialog window of process `pid` (a file chooser or a message box), if one is open. */
export function dialogWindow(pid: number): Promise<string | undefined> {
  return visibleWindowOfType(pid, ".", "_NET_WM_WINDOW_TYPE_DIALOG");
}

/** Whether process `pid` shows a popup menu (the tray's context menu). */
export async function popupMenuShown(pid: number): Promise<boolean> {
  return (await visibleWindowOfType(pid, "", "_NET_WM_WINDOW_TYPE_POPUP_MENU")) !== undefined;
}

/** Keys typed into window `id` after giving it the focus, e.g. ["ctrl+l"] or "text". */
export async function typeInto(id: string, keys: string[] | string): Promise<void> {
  await runOk("xdotool", ["windowactivate", "--sync", id]);
  if (typeof keys === "string") await runOk("xdotool", ["type", "--delay", "20", keys]);
  else await runOk("xdotool", ["key", "--clearmodifiers", ...keys]);
}

/** The user's close request through the window manager (Alt+F4 on the focused window). */
export async function closeWindow(id: string): Promise<void> {
  await runOk("xdotool", ["windowactivate", "--sync", id]);
  await runOk("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
}

export async function minimiseWindow(id: string): Promise<void> {
  await runOk("xdotool", ["windowminimize", "--sync", id]);
}
