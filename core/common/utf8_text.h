#pragma once
// Well-formed UTF-8 (no overlong forms, no encoded surrogates, nothing past U+10FFFF).
#include <cstddef>
#include <string>
#include <string_view>

namespace noorvia {

// Length of the well-formed UTF-8 sequence at the start of `s` (not empty), or 0.
std::size_t utf8SequenceLength(std::string_view s);

// `bytes` as UTF-8 text: each byte that begins no well-formed sequence becomes U+FFFD.
std::string validUtf8(std::string_view bytes);

} // namespace noorvia
