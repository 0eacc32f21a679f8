#pragma once
// What a recitation server's answer must look like to be stored as a verse: a 200 answer of
// an audio type whose body opens with an ID3 tag or an MPEG audio frame header. Anything else
// (a redirect's or an error page's body, a captive portal's HTML) is not a recording.
#include <optional>
#include <string>
#include <string_view>

namespace noorvia {

// The bytes `opensLikeMp3` needs to decide.
inline constexpr std::size_t MP3_HEAD_BYTES = 4;

// Why an answer with this status and Content-Type (null when absent) is not a recording, or
// nullopt when it may be one.
std::optional<std::string> refusedAnswer(long status, const char* contentType);

// `head` holds the body's first MP3_HEAD_BYTES bytes (fewer when the body is shorter).
bool opensLikeMp3(std::string_view head);

} // namespace noorvia
