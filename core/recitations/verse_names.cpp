/*
 * Checks names byte by byte against ASCII ranges, so the locale has no influence on the result.
 */
#include "recitations/verse_names.h"

#include <algorithm>

namespace noorvia {
namespace {

bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool isSafeName(std::string_view name) {
  if (name.empty() || name.size() > 80 || name == "." || name.find("..") != std::string_view::npos)
    return false;
  return std::ranges::all_of(name, [](char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-' || c == '.';
  });
}

// The length is tested first so that begin() + 6 stays inside the name: 002255.mp3 is six digits
// plus four characters.
bool isVerseFileName(std::string_view name) {
  return name.size() == 10 && std::all_of(name.begin(), name.begin() + 6, isAsciiDigit) &&
         name.ends_with(".mp3");
}

} // namespace noorvia
