// The only door between the page and the native core. Every export works in an ordinary
// browser too: there the commands resolve to null and events never arrive.

/** One scheduled alarm as exchanged with the core. */
export interface Alarm {
  id: number;
  triggerAt: number;
  kind: "adhan" | "notification" | "reminder" | "azkar" | "sunrise" | "refresh";
  event: string | null;
  title: string;
  body: string;
  sound: string | null;
  url?: string | null;
}

/** Playback preferences held by the core. */
export interface Preferences {
  volume: number;
  showWindowOnAdhan: boolean;
}

type Unlisten = () => void;

interface NativeHost {
  invoke(cmd: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
}

declare global {
  interface Window {
    __noorviaHost?: NativeHost;
  }
}

/** Decided once: the host injects its object before any page script runs. */
export const insideNativeHost: boolean = typeof window !== "undefined" && "__noorviaHost" in window;

let hostInvoke: NativeHost["invoke"] | undefined;

export function invokeCommand(cmd: string, args: object = {}): Promise<unknown> {
  if (!insideNativeHost) return Promise.resolve(null);
  if (!hostInvoke) {
    const host = window.__noorviaHost!;
    hostInvoke = host.invoke.bind(host);
  }
  return hostInvoke(cmd, args);
}

export function listenEvent<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<Unlisten> {
  if (!insideNativeHost) return Promise.resolve(() => {});
  return window.__noorviaHost!.listen(event, (payload) => handler(payload as T));
}

// ---- commands of the core ----

export async function setSchedule(alarms: Alarm[]): Promise<number | null> {
  return (await invokeCommand("set_schedule", { alarms })) as number | null;
}

export async function setPreferences(volume: number, showWindowOnAdhan: boolean): Promise<void> {
  const prefs: Preferences = { volume, showWindowOnAdhan };
  await invokeCommand("set_preferences", { prefs });
}

export async function playAdhan(sound: string | null): Promise<void> {
  await invokeCommand("play_adhan", { sound });
}

export async function stopAdhan(): Promise<void> {
  await invokeCommand("stop_adhan");
}

export async function isAdhanPlaying(): Promise<boolean> {
  return (await invokeCommand("is_adhan_playing")) === true;
}

export async function setTrayTooltip(text: string): Promise<void> {
  await invokeCommand("set_tray_tooltip", { text });
}

export async function releaseAlwaysOnTop(): Promise<void> {
  await invokeCommand("release_always_on_top");
}

/** Where the tray icon lives, in words the user recognises on their platform. */
export function trayPlacePhrase(
  userAgent: string = typeof navigator === "undefined" ? "" : navigator.userAgent,
): string {
  return /mac/i.test(userAgent) ? "في شريط القوائم" : "بجانب الساعة";
}

// ---- framework facilities ----

export async function applyAutostart(enabled: boolean): Promise<void> {
  if (!insideNativeHost) return;
  const registered = (await invokeCommand("plugin:autostart|is_enabled")) === true;
  if (enabled && !registered) await invokeCommand("plugin:autostart|enable");
  else if (!enabled && registered) await invokeCommand("plugin:autostart|disable");
}

/** Asked once at start; a refusal or a failure only means no notifications. */
export async function requestNotificationPermission(): Promise<void> {
  if (!insideNativeHost) return;
  try {
    const granted = (await invokeCommand("plugin:notification|is_permission_granted")) === true;
    if (!granted) await invokeCommand("plugin:notification|request_permission");
  } catch {
    // nothing the user could act on
  }
}

export async function showNotification(title: string, body: string): Promise<void> {
  if (!insideNativeHost) return;
  await invokeCommand("plugin:notification|notify", { title, body });
}

export const AUDIO_FILE_EXTENSIONS = ["mp3", "wav", "ogg", "m4a", "flac"] as const;

export async function pickAudioFile(): Promise<string | null> {
  if (!insideNativeHost) return null;
  const picked = await invokeCommand("plugin:dialog|open", {
    multiple: false,
    directory: false,
    filters: [{ name: "ملفات صوتية", extensions: [...AUDIO_FILE_EXTENSIONS] }],
  });
  return typeof picked === "string" ? picked : null;
}

export async function askConfirm(message: string): Promise<boolean> {
  if (!insideNativeHost) return window.confirm(message);
  const answer = await invokeCommand("plugin:dialog|message", {
    message,
    title: "نورفيا",
    kind: "warning",
    okLabel: "نعم",
    cancelLabel: "إلغاء",
  });
  return answer === true;
}

export async function relaunch(): Promise<void> {
  if (!insideNativeHost) return;
  await invokeCommand("plugin:process|relaunch");
}

/** URL of the host's local-file protocol for an absolute path; all but unreserved bytes escaped. */
export function localFileUrl(path: string): string {
  const encoded = path
    .split("/")
    .map((segment) =>
      encodeURIComponent(segment).replace(
        /[!'()*]/g,
        (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`,
      ),
    )
    .join("/");
  return `appfile://localhost${encoded.startsWith("/") ? "" : "/"}${encoded}`;
}
