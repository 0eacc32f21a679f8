#pragma once
// The strict `Alarm` reader and the compact writer used for the "adhan" payload
// and the next_alarm result.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "alarms/schedule_state.h"

namespace noorvia {

// Parses JSON text, rejecting an object that repeats a key (at any depth).
std::expected<nlohmann::json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text);

// `id` and `triggerAt` must be JSON integers within int64; `kind`, `title`, `body` strings;
// `event`, `sound`, `url` string, null or absent. Other keys are ignored.
std::expected<Alarm, std::string> readAlarm(const nlohmann::json& value);
// A JSON array of alarms; the first bad element rejects the whole list.
std::expected<std::vector<Alarm>, std::string> readAlarms(const nlohmann::json& value);
std::expected<std::vector<Alarm>, std::string> readAlarmsText(std::string_view text);

// Compact object with all eight keys in their fixed order; absent values as null.
std::string writeAlarm(const Alarm& alarm);

} // namespace noorvia
