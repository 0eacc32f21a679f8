/*
 * Judges an answer in two steps: status and content type first, then the opening bytes of the
 * body.
 */
#include "recitations/verse_answer.h"

#include <algorithm>
#include <cctype>

namespace noorvia {

std::optional<std::string> refusedAnswer(long status, const char* contentType) {
  if (status != 200)
    return "the server answered " + std::to_string(status) + " instead of the recording";
  std::string type(contentType ? contentType : "");
  // Without a ';' find returns npos and the whole text stays; "Audio/MPEG; x=1" ends up as
  // "audio/mpeg".
  type = type.substr(0, type.find(';'));
  std::ranges::transform(type, type.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!type.starts_with("audio/"))
    return "the server sent " + (type.empty() ? std::string("an untyped answer") : type) +
           " instead of the recording";
  return std::nullopt;
}

bool opensLikeMp3(std::string_view head) {
  if (head.starts_with("ID3"))
    return true;
  if (head.size() < MP3_HEAD_BYTES)
    return false;
  // Plain char may be signed, and 0xFF would then compare as -1.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  // frame sync (11 bits), then a version, layer, bit rate and sample rate that exist
  const bool sync = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;
  // FF FB 90 00 passes: the version bits are 0x18, the layer bits 0x02, the bit rate index 9 and
  // the sample rate index 0.
  const bool version = (byte(1) & 0x18) != 0x08;
  const bool layer = (byte(1) & 0x06) != 0;
  const bool bitRate = (byte(2) >> 4) != 0x0F;
  const bool sampleRate = ((byte(2) >> 2) & 0x03) != 0x03;
  return sync && version && layer && bitRate && sampleRate;
}

} // namespace noorvia
