#pragma once
// How the program is shown, hidden and ended: the window's close handling, the tray's
// menu and click, and the start-up argument.
#include <string>
#include <string_view>
#include <vector>

#include "alarms/alarm_context.h"
#include "host/app_handle.h"
#include "host/application.h"

namespace noorvia {

inline constexpr std::string_view HIDDEN_FLAG = "--hidden";

// True when any argument is exactly "--hidden" (the program path included).
bool startsHidden(const std::vector<std::string>& arguments);

// Closing a window only hides it; the program lives on in the tray. With no tray on screen
// the window is minimised instead, so the task bar still leads back to it.
void hideOnClose(host::WindowEvent& event, host::AppHandle& app, bool trayShown);

// The tray menu's entries: "show", "stop", "quiet", "quit"; any other id does nothing.
void trayMenuHandler(std::string_view entryId, host::AppHandle& app, const AlarmContext& alarms);

} // namespace noorvia
