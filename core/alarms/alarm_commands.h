#pragma once
// The alarm and adhan commands: set_schedule, next_alarm, set_preferences,
// play_adhan, stop_adhan, is_adhan_playing.
#include <memory>
#include <vector>

#include "alarms/alarm_context.h"
#include "host/commands.h"

namespace noorvia {

// Shown when neither the requested sound nor the fallback recording exists.
inline constexpr const char* SOUND_NOT_FOUND = "لم يتم العثور على ملف الصوت";

std::vector<host::CommandEntry> alarmCommands(std::shared_ptr<AlarmContext> alarms);

} // namespace noorvia
