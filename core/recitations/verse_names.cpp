/*
 * Accepts names by fixed ASCII rules that do not depend on the locale; the download key check
 * builds on the safe name check.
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
  // ".." is refused anywhere, so "a..b" fails too.
  if (name.empty() || name.size() > 80 || name == "." || name.find("..") != std::string_view::npos)
    return false;
  return std::ranges::all_of(name, [](char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-' || c == '.';
  });
}

bool isDownloadKey(std::string_view key) {
  // The last colon splits the key; "a:b:2" fails because "a:b" is no safe name.
  const auto colon = key.rfind(':');
  if (colon == std::string_view::npos || !isSafeName(key.substr(0, colon)))
    return false;
  const auto surah = key.substr(colon + 1);
  if (surah.empty() || surah.size() > 3 || surah[0] == '0' ||
      !std::ranges::all_of(surah, isAsciiDigit))
    return false;
  // One to three digits without a leading zero give 1 to 999, so this cannot overflow.
  int number = 0;
  for (char c : surah)
    number = number * 10 + (c - '0');
  return number <= 114;
}

bool isVerseFileName(std::string_view name) {
  return name.size() == 10 && std::all_of(name.begin(), name.begin() + 6, isAsciiDigit) &&
         name.ends_with(".mp3");
}

} // namespace noorvia
