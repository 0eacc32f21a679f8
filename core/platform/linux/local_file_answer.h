#pragma once
// What the local-file protocol answers for one request: the file as a stream, or the byte
// range asked for, or a refusal. Opens and reads files, so it runs on a worker thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/linux/scheme_answer.h"

namespace noorvia::host {

// A range that stops short of the end is read into memory; a longer one is answered with its
// first this many bytes (the Content-Range says so), and the reader asks again for the rest.
inline constexpr std::uint64_t MAX_SPAN_IN_MEMORY = 4 << 20;

// `encodedPath` is the URL's path, still percent-encoded; `rangeHeader` the request's Range.
// 403 outside the scope or for anything but a regular file, 404 for a file that cannot be
// opened, 206 for a range, 416 for a range past the end. Any thread.
SchemeAnswer answerLocalFile(const std::filesystem::path& root, std::string_view encodedPath,
                             std::optional<std::string_view> rangeHeader);

} // namespace noorvia::host
