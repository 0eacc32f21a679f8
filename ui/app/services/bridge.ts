// The only door between the page and the native core. Every export works in an ordinary
// browser too: there the commands resolve to null and events never arrive.

import type {
  Alarm,
  BridgeCommands,
  BridgeEvents,
  FileFilter,
  Preferences,
  UpdateInfo,
} from "./bridge_contract.generated";

// The records, commands and events come from contract/bridge.json, which the core is held to too.
export type {
  Alarm,
  BridgeEvents,
  FileFilter,
  Preferences,
  RecitationProgress,
  UpdateDownloadEvent,
  UpdateInfo,
} from "./bridge_contract.generated";

export type BridgeCommandName = keyof BridgeCommands;
export type BridgeCommandArgs<C extends BridgeCommandName> = BridgeCommands[C]["args"];
export type BridgeCommandAnswer<C extends BridgeCommandName> = BridgeCommands[C]["answer"];
/** A command whose arguments may all be left out is called without an object. */
type InvokeArgs<C extends BridgeCommandName> =
  Record<string, never> extends BridgeCommandArgs<C>
    ? [args?: BridgeCommandArgs<C>]
    : [args: BridgeCommandArgs<C>];

export type Unlisten = () => void;

/** The object the native host injects into the page before any page script runs. */
export interface NativeHost {
  invoke(cmd: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
}

declare global {
  interface Window {
    __noorviaHost?: NativeHost;
  }
}

export type BridgeEventName = keyof BridgeEvents;

export const AUDIO_FILE_EXTENSIONS = ["mp3", "wav", "ogg", "m4a", "flac"] as const;

/**
 * The page's connection to the core. Without a host (an ordinary browser) every command
 * resolves to null, facilities do nothing and events never arrive.
 */
export function createBridge(host?: NativeHost) {
  const native = host !== undefined;
  // null outside the program, whatever the command
  const invoke = <C extends BridgeCommandName>(
    cmd: C,
    ...[args = {}]: InvokeArgs<C>
  ): Promise<BridgeCommandAnswer<C> | null> =>
    host ? (host.invoke(cmd, args) as Promise<BridgeCommandAnswer<C>>) : Promise.resolve(null);

  return {
    native,
    invoke,

    listen<E extends BridgeEventName>(
      event: E,
      handler: (payload: BridgeEvents[E]) => void,
    ): Promise<Unlisten> {
      if (!host) return Promise.resolve(() => {});
      return host.listen(event, (payload) => handler(payload as BridgeEvents[E]));
    },

    // ---- commands of the core ----

    async setSchedule(alarms: Alarm[]): Promise<number | null> {
      return invoke("set_schedule", { alarms });
    },

    async setPreferences(volume: number, showWindowOnAdhan: boolean): Promise<void> {
      const prefs: Preferences = { volume, showWindowOnAdhan };
      await invoke("set_preferences", { prefs });
    },

    async playAdhan(sound: string | null): Promise<void> {
      await invoke("play_adhan", { sound });
    },

    async stopAdhan(): Promise<void> {
      await invoke("stop_adhan");
    },

    async isAdhanPlaying(): Promise<boolean> {
      return (await invoke("is_adhan_playing")) === true;
    },

    async setTrayTooltip(text: string): Promise<void> {
      await invoke("set_tray_tooltip", { text });
    },

    async releaseAlwaysOnTop(): Promise<void> {
      await invoke("release_always_on_top");
    },

    // ---- the recitation store ----

    /** Per file name, the stored recording's absolute path, or null when it is not stored. */
    async recitationPaths(reciter: string, files: string[]): Promise<(string | null)[]> {
      const paths = await invoke("recitation_paths", { reciter, files });
      return files.map((_, i) =>
        Array.isArray(paths) && typeof paths[i] === "string" ? paths[i] : null,
      );
    },

    /**
     * Resolves true once every file is stored, false when the download was cancelled; rejects
     * with the core's message when it failed.
     */
    async downloadRecitation(
      key: string,
      reciter: string,
      folder: string,
      files: string[],
    ): Promise<boolean> {
      return (await invoke("download_recitation", { key, reciter, folder, files })) === true;
    },

    async cancelRecitationDownload(key: string): Promise<void> {
      await invoke("cancel_recitation_download", { key });
    },

    async deleteRecitationFiles(reciter: string, files: string[]): Promise<void> {
      await invoke("delete_recitation_files", { reciter, files });
    },

    // ---- framework facilities ----

    /**
     * Writes the start-at-login entry afresh when enabled (it names the running program, which
     * may have moved since), removes it when not; resolves to what the desktop will now do.
     */
    async applyAutostart(enabled: boolean): Promise<boolean | undefined> {
      if (!native) return undefined;
      if (enabled) await invoke("plugin:autostart|enable");
      else if ((await invoke("plugin:autostart|is_enabled")) === true)
        await invoke("plugin:autostart|disable");
      return (await invoke("plugin:autostart|is_enabled")) === true;
    },

    /** Whether the desktop starts the program at login; undefined outside the program. */
    async autostartRegistered(): Promise<boolean | undefined> {
      if (!native) return undefined;
      return (await invoke("plugin:autostart|is_enabled")) === true;
    },

    /** Asked once at start; a refusal or a failure only means no notifications. */
    async requestNotificationPermission(): Promise<void> {
      if (!native) return;
      try {
        const granted = (await invoke("plugin:notification|is_permission_granted")) === true;
        if (!granted) await invoke("plugin:notification|request_permission");
      } catch {
        // nothing the user could act on
      }
    },

    async showNotification(title: string, body: string): Promise<void> {
      if (!native) return;
      await invoke("plugin:notification|notify", { title, body });
    },

    /** A sound file the user picks in the open dialog, which carries `title`; null when cancelled. */
    async pickAudioFile(title: string): Promise<string | null> {
      if (!native) return null;
      const picked = await invoke("plugin:dialog|open", {
        title,
        multiple: false,
        directory: false,
        filters: [{ name: "ملفات صوتية", extensions: [...AUDIO_FILE_EXTENSIONS] }],
      });
      return typeof picked === "string" ? picked : null;
    },

    async askConfirm(message: string): Promise<boolean> {
      if (!native) return window.confirm(message);
      const answer = await invoke("plugin:dialog|message", {
        message,
        title: "نورفيا",
        kind: "warning",
        okLabel: "نعم",
        cancelLabel: "إلغاء",
      });
      return answer === true;
    },

    /**
     * Prints the page through the system's print dialog, which can also print to a file; true
     * once printed, false when the dialog was cancelled. A browser opens its own print dialog.
     */
    async printPage(jobName: string): Promise<boolean> {
      if (!native) {
        window.print();
        return true;
      }
      return (await invoke("plugin:print|dialog", { jobName })) === true;
    },

    /**
     * Writes the page as a PDF file into the user's documents folder, without a dialog, and
     * answers its path. A browser has no such way: it opens its print dialog (null).
     */
    async savePagePdf(fileName: string): Promise<string | null> {
      if (!native) {
        window.print();
        return null;
      }
      const path = await invoke("plugin:print|pdf", { fileName });
      return typeof path === "string" ? path : null;
    },

    /**
     * Saves a text file where the user chooses in the save dialog; its path, or null when
     * cancelled. A browser downloads it under `file.name` instead.
     */
    async saveTextFile(file: TextFile, title: string): Promise<string | null> {
      if (!native) {
        downloadText(file);
        return file.name;
      }
      const path = await invoke("plugin:dialog|save", {
        title,
        fileName: file.name,
        content: file.content,
        filters: [file.filter],
      });
      return typeof path === "string" ? path : null;
    },

    /** The installed program's version; null in a browser, which has no installed program. */
    async appVersion(): Promise<string | null> {
      const version = await invoke("app_version");
      return typeof version === "string" ? version : null;
    },

    /** The newer version the update server offers, or null when there is none. */
    async checkForUpdate(): Promise<UpdateInfo | null> {
      if (!native) return null;
      return invoke("plugin:updater|check");
    },

    /**
     * Downloads, verifies and installs the offered version; progress arrives as "updater-download".
     * Rejects with the core's reason: in Arabic when this copy is not the user's to replace (the
     * words are for the user), otherwise a diagnostic in English.
     */
    async downloadAndInstallUpdate(): Promise<void> {
      if (!native) return;
      await invoke("plugin:updater|download_and_install");
    },

    async relaunch(): Promise<void> {
      if (!native) return;
      await invoke("plugin:process|relaunch");
    },
  };
}

export type Bridge = ReturnType<typeof createBridge>;

/** A text file the page hands over to be saved. */
export interface TextFile {
  name: string;
  content: string;
  /** e.g. "text/calendar" */
  mimeType: string;
  /** what the save dialog lists */
  filter: FileFilter;
}

function downloadText(file: TextFile): void {
  const url = URL.createObjectURL(new Blob([file.content], { type: file.mimeType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = file.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/** Where the tray icon lives, in words the user recognises on their platform. */
export function trayPlacePhrase(
  userAgent: string = typeof navigator === "undefined" ? "" : navigator.userAgent,
): string {
  return /mac/i.test(userAgent) ? "في شريط القوائم" : "بجانب الساعة";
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
