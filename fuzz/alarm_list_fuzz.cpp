// Alarm lists as the schedule command receives them; whatever is accepted survives a round
// trip through the writer.
#include <cstdint>
#include <string_view>

#include "alarms/alarm_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noorvia;
  auto alarms = readAlarmsText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!alarms)
    return 0;
  if (alarms->size() > MAX_ALARMS)
    __builtin_trap();
  for (const Alarm& alarm : *alarms) {
    auto back = readAlarmsText("[" + writeAlarm(alarm) + "]");
    if (!back || back->size() != 1 || (*back)[0] != alarm)
      __builtin_trap();
  }
  return 0;
}
