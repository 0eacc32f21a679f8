#pragma once
// The contexts of the core's subsystems, built once at start-up and handed to the command
// tables and the tray when they are built.
#include <memory>

#include "alarms/alarm_context.h"
#include "recitations/recitation_service.h"
#include "updater/updater_service.h"

namespace noorvia {

struct AppState {
  std::shared_ptr<AlarmContext> alarms = std::make_shared<AlarmContext>();
  std::shared_ptr<RecitationService> recitations{};
  std::shared_ptr<UpdaterService> updater{};
};

} // namespace noorvia
