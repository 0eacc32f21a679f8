/*
 * Reads the system clock as milliseconds since the epoch, with negative counts raised to 0.
 */
#include "alarms/timing.h"

#include <algorithm>

namespace noorvia {

std::int64_t systemNowMillis() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return std::max<std::int64_t>(ms, 0);
}

} // namespace noorvia
