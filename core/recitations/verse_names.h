#pragma once
// Name rules for what the page may name in the recitation store: a name that passes can be
// joined to a folder without leaving it.
#include <string_view>

namespace noorvia {

// Reciter ids and server folder names: 1–80 bytes of ASCII letters, digits, "_", "-", ".",
// never "." or "..".
bool isSafeName(std::string_view name);

// What names one surah's download: a reciter id (isSafeName), ":", then the surah number 1–114
// without leading zeros, e.g. husary:2.
bool isDownloadKey(std::string_view key);

// A verse recording: six digits then ".mp3" (lower case), e.g. 002255.mp3.
bool isVerseFileName(std::string_view name);

} // namespace noorvia
