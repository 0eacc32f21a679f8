// Generated from contract/bridge.json by tools/gen_bridge_contract.py: edit the contract
// and run that script; the unit tests and the core's build fail while this file differs.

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
  /** What the desktop's media controls show while its adhan plays: the prayer's name. */
  name?: string | null;
}

/** Playback preferences held by the core. */
export interface Preferences {
  volume: number;
  showWindowOnAdhan: boolean;
}

/** What a file dialog lists, e.g. {name: "تقويم", extensions: ["ics"]}. */
export interface FileFilter {
  name: string;
  extensions: string[];
}

/** A newer version offered by the update server, as the core's updater reports it. */
export interface UpdateInfo {
  version: string;
  currentVersion: string;
  date: string | null;
  body: string | null;
  rawJson: unknown;
}

/** One step of an update's download, as the core reports it. */
export type UpdateDownloadEvent =
  | {
    event: "Started";
    data: {
      contentLength: number;
    };
  }
  | {
    event: "Progress";
    data: {
      chunkLength: number;
    };
  }
  | {
    event: "Finished";
    data: Record<string, never>;
  };

/** How far a surah's recitation download has got; `key` names the download. */
export interface RecitationProgress {
  key: string;
  done: number;
  total: number;
}

/** The core's commands, by name: the argument record each takes and its answer. */
export interface BridgeCommands {
  app_version: {
    args: Record<string, never>;
    answer: string;
  };
  set_tray_tooltip: {
    args: {
      text: string;
    };
    answer: null;
  };
  release_always_on_top: {
    args: Record<string, never>;
    answer: null;
  };
  /** Answers how many alarms are now scheduled. */
  set_schedule: {
    args: {
      alarms: Alarm[];
    };
    answer: number;
  };
  next_alarm: {
    args: Record<string, never>;
    answer: Alarm | null;
  };
  set_preferences: {
    args: {
      prefs: Preferences;
    };
    answer: null;
  };
  /** A sound reference ("bundled:<id>" or a file's path); null or left out plays the fallback recording. */
  play_adhan: {
    args: {
      sound?: string | null;
    };
    answer: null;
  };
  stop_adhan: {
    args: Record<string, never>;
    answer: null;
  };
  is_adhan_playing: {
    args: Record<string, never>;
    answer: boolean;
  };
  "plugin:notification|is_permission_granted": {
    args: Record<string, never>;
    answer: boolean;
  };
  "plugin:notification|request_permission": {
    args: Record<string, never>;
    answer: "granted" | "denied";
  };
  "plugin:notification|notify": {
    args: {
      title: string;
      body?: string | null;
    };
    answer: null;
  };
  "plugin:autostart|is_enabled": {
    args: Record<string, never>;
    answer: boolean;
  };
  "plugin:autostart|enable": {
    args: Record<string, never>;
    answer: null;
  };
  "plugin:autostart|disable": {
    args: Record<string, never>;
    answer: null;
  };
  /** The path picked (their list when `multiple`), or null when cancelled. */
  "plugin:dialog|open": {
    args: {
      title?: string | null;
      multiple?: boolean | null;
      directory?: boolean | null;
      filters?: FileFilter[] | null;
    };
    answer: string | string[] | null;
  };
  /** Writes `content` where the user chooses; the path, or null when cancelled. */
  "plugin:dialog|save": {
    args: {
      title?: string | null;
      fileName: string;
      content: string;
      filters?: FileFilter[] | null;
    };
    answer: string | null;
  };
  /** True when the user chose the dialog's OK button. */
  "plugin:dialog|message": {
    args: {
      message: string;
      title?: string | null;
      kind?: string | null;
      okLabel?: string | null;
      cancelLabel?: string | null;
    };
    answer: boolean;
  };
  /** True once printed, false when the dialog was cancelled. */
  "plugin:print|dialog": {
    args: {
      jobName: string;
    };
    answer: boolean;
  };
  /** The path of the PDF file written into the documents folder. */
  "plugin:print|pdf": {
    args: {
      fileName: string;
    };
    answer: string;
  };
  "plugin:updater|check": {
    args: Record<string, never>;
    answer: UpdateInfo | null;
  };
  "plugin:updater|download_and_install": {
    args: Record<string, never>;
    answer: null;
  };
  "plugin:process|relaunch": {
    args: Record<string, never>;
    answer: null;
  };
  /** True once every file is stored, false when the download was cancelled. */
  download_recitation: {
    args: {
      key: string;
      reciter: string;
      folder: string;
      files: string[];
    };
    answer: boolean;
  };
  cancel_recitation_download: {
    args: {
      key: string;
    };
    answer: null;
  };
  delete_recitation_files: {
    args: {
      reciter: string;
      files: string[];
    };
    answer: null;
  };
  /** Per file name, the stored recording's absolute path, or null when it is not stored. */
  recitation_paths: {
    args: {
      reciter: string;
      files: string[];
    };
    answer: (string | null)[];
  };
}

/** The events the core sends, by name, with their payloads. */
export interface BridgeEvents {
  /** An alarm's adhan has begun. */
  adhan: Alarm;
  /** Whether any adhan (an alarm's or a preview) is playing. */
  "adhan-state": boolean;
  /** The tray's «إسكات أذان اليوم». */
  "quiet-day-requested": null;
  "recitation-progress": RecitationProgress;
  /** Progress of the download started by plugin:updater|download_and_install. */
  "updater-download": UpdateDownloadEvent;
}
