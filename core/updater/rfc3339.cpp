/*
 * Checks a timestamp by fixed position, with no parsing into a time value. The helpers are
 * bounds-checked: digits gives -1 and at gives false past the end, so a short text fails a
 * comparison instead of being read out of range. The date and time sit at fixed offsets; after
 * them a moving position steps over the optional fraction, and the zone must then end the text
 * exactly.
 */
#include "updater/rfc3339.h"

namespace noorvia::updater {
namespace {

// Reads `width` digits at `pos`; -1 when any is not a digit.
int digits(std::string_view s, std::size_t pos, std::size_t width) {
  if (pos + width > s.size())
    return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9')
      return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

bool at(std::string_view s, std::size_t pos, char c) {
  return pos < s.size() && s[pos] == c;
}

// Needs a month from 1 to 12, as it indexes the table with month - 1. 1900 has 28 days in
// February, 2000 has 29.
int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool isRfc3339DateTime(std::string_view s) {
  const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  // The month range is tested before daysInMonth runs, and the short-circuit keeps a bad month
  // away from its table.
  if (year < 0 || !at(s, 4, '-') || !at(s, 7, '-') || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    return false;
  if (!at(s, 10, 'T') && !at(s, 10, 't'))
    return false;
  const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  if (hour < 0 || hour > 23 || !at(s, 13, ':') || minute < 0 || minute > 59 || !at(s, 16, ':') ||
      second < 0 || second > 60)
    return false;
  // The seconds end at offset 18, so a fraction or the zone begins at 19.
  std::size_t pos = 19;
  if (at(s, pos, '.')) {
    const std::size_t start = ++pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
      ++pos;
    if (pos == start)
      return false;
  }
  if ((at(s, pos, 'Z') || at(s, pos, 'z')) && pos + 1 == s.size())
    return true;
  if (!at(s, pos, '+') && !at(s, pos, '-'))
    return false;
  // The offset takes six characters, sign included; anything after them fails.
  const int offsetHour = digits(s, pos + 1, 2), offsetMinute = digits(s, pos + 4, 2);
  return offsetHour >= 0 && offsetHour <= 23 && at(s, pos + 3, ':') && offsetMinute >= 0 &&
         offsetMinute <= 59 && pos + 6 == s.size();
}

} // namespace noorvia::updater
