#pragma once
#include <string_view>

namespace noorvia::updater {

// A full RFC 3339 date-time: YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM), with real calendar
// days (leap years included) and a leap second allowed; "T" and "Z" in either case.
bool isRfc3339DateTime(std::string_view text);

} // namespace noorvia::updater
