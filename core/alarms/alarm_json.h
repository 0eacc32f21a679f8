#pragma once
// The strict `Alarm` reader and the compact writer used for the "adhan" payload
// and the next_alarm result. Pure functions: any thread.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "alarms/schedule_state.h"
#include "common/json_text.h"

namespace noorvia {

// `id` and `triggerAt` must be JSON integers within int64; `kind`, `title`, `body` strings;
// `event`, `sound`, `url`, `name` string, null or absent; `name` is written only when present.
// Other keys are ignored.
std::expected<Alarm, std::string> readAlarm(const Json& value);
// A week of prayers with their reminders is about a hundred alarms; a list far beyond that is
// a fault, refused before any element is read.
inline constexpr std::size_t MAX_ALARMS = 2000;

// A JSON array of at most MAX_ALARMS alarms; the first bad element rejects the whole list.
std::expected<std::vector<Alarm>, std::string> readAlarms(const Json& value);
std::expected<std::vector<Alarm>, std::string> readAlarmsText(std::string_view text);

// All eight keys in their fixed order; absent values as null.
Json alarmToJson(const Alarm& alarm);
// alarmToJson as compact text.
std::string writeAlarm(const Alarm& alarm);

} // namespace noorvia
