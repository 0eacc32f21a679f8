/*
 * Decides what the start-up flag, a close request and a tray menu choice do to the program, acting
 * through the application handle or the alarm audio queue.
 */
#include "lifecycle.h"

#include <algorithm>

#include "common/bridge_contract.generated.h"

namespace noorvia {

bool startsHidden(const std::vector<std::string>& arguments) {
  return std::ranges::find(arguments, HIDDEN_FLAG) != arguments.end();
}

void hideOnClose(host::WindowEvent& event, host::AppHandle& app, bool trayShown) {
  if (event.kind != host::WindowEvent::Kind::CloseRequested)
    return;
  // Set for both outcomes below, so a close request does not end the window.
  event.preventDefault = true;
  if (trayShown)
    app.hideMainWindow();
  else
    app.minimiseMainWindow();
}

void trayMenuHandler(std::string_view entryId, host::AppHandle& app, const AlarmContext& alarms) {
  if (entryId == "show") {
    app.showMainWindow();
  } else if (entryId == STOP_ADHAN_ENTRY) {
    // Only sends a command; the receiver of audioCommands does the stopping.
    alarms.audioCommands.send(StopCommand{});
  } else if (entryId == "quiet") {
    // the page keeps the settings, and the city's day
    app.emit(contract::event::QUIET_DAY_REQUESTED, "null");
  } else if (entryId == "quit") {
    app.exit(0);
  }
}

} // namespace noorvia
