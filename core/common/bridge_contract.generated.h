/*
 * Holds the names under which the page and the core reach each other, commands in one namespace
 * and events in the other. The core builds its command table and emits its events through these
 * constants, so a name dropped from the contract stops the code that uses it from compiling.
 */
#pragma once
// Generated from contract/bridge.json by tools/gen_bridge_contract.py: edit the contract
// and run that script; the build fails while this file differs from what it writes.
// clang-format off

namespace noorvia::contract {

namespace command {
inline constexpr char APP_VERSION[] = "app_version";
inline constexpr char SET_TRAY_TOOLTIP[] = "set_tray_tooltip";
// Has no effect while `adhanPlaying` is set, so a late request from the page leaves a newer
// playback's window raised.
inline constexpr char RELEASE_ALWAYS_ON_TOP[] = "release_always_on_top";
inline constexpr char SET_SCHEDULE[] = "set_schedule";
inline constexpr char NEXT_ALARM[] = "next_alarm";
inline constexpr char SET_PREFERENCES[] = "set_preferences";
inline constexpr char PLAY_ADHAN[] = "play_adhan";
inline constexpr char STOP_ADHAN[] = "stop_adhan";
inline constexpr char IS_ADHAN_PLAYING[] = "is_adhan_playing";
// Plugin commands are spelled "plugin:", the plugin's name, "|" and the command: here
// `notification` and `is_permission_granted`.
inline constexpr char PLUGIN_NOTIFICATION_IS_PERMISSION_GRANTED[] = "plugin:notification|is_permission_granted";
inline constexpr char PLUGIN_NOTIFICATION_REQUEST_PERMISSION[] = "plugin:notification|request_permission";
inline constexpr char PLUGIN_NOTIFICATION_NOTIFY[] = "plugin:notification|notify";
inline constexpr char PLUGIN_AUTOSTART_IS_ENABLED[] = "plugin:autostart|is_enabled";
inline constexpr char PLUGIN_AUTOSTART_ENABLE[] = "plugin:autostart|enable";
inline constexpr char PLUGIN_AUTOSTART_DISABLE[] = "plugin:autostart|disable";
inline constexpr char PLUGIN_DIALOG_OPEN[] = "plugin:dialog|open";
inline constexpr char PLUGIN_DIALOG_SAVE[] = "plugin:dialog|save";
inline constexpr char PLUGIN_DIALOG_MESSAGE[] = "plugin:dialog|message";
inline constexpr char PLUGIN_PRINT_DIALOG[] = "plugin:print|dialog";
inline constexpr char PLUGIN_PRINT_PDF[] = "plugin:print|pdf";
inline constexpr char PLUGIN_UPDATER_CHECK[] = "plugin:updater|check";
inline constexpr char PLUGIN_UPDATER_DOWNLOAD_AND_INSTALL[] = "plugin:updater|download_and_install";
inline constexpr char PLUGIN_PROCESS_RELAUNCH[] = "plugin:process|relaunch";
inline constexpr char DOWNLOAD_RECITATION[] = "download_recitation";
inline constexpr char CANCEL_RECITATION_DOWNLOAD[] = "cancel_recitation_download";
inline constexpr char DELETE_RECITATION_FILES[] = "delete_recitation_files";
inline constexpr char RECITATION_PATHS[] = "recitation_paths";
} // namespace command

namespace event {
// Carries the alarm as written by writeAlarm, and is sent only for an alarm's playback; a preview
// sends just the state event below.
inline constexpr char ADHAN[] = "adhan";
// Carries "true" once a sound has started and "false" after it ended. For an alarm, "adhan" comes
// before the "true".
inline constexpr char ADHAN_STATE[] = "adhan-state";
inline constexpr char QUIET_DAY_REQUESTED[] = "quiet-day-requested";
inline constexpr char RECITATION_PROGRESS[] = "recitation-progress";
inline constexpr char UPDATER_DOWNLOAD[] = "updater-download";
} // namespace event

} // namespace noorvia::contract
