/*
 * Turns a response held in memory into an answer whose body is a stream over the same bytes,
 * without copying them.
 */
#include "platform/linux/scheme_answer.h"

#include <vector>

namespace noorvia::host {

SchemeAnswer answerFromMemory(AssetResponse response) {
  auto body = std::make_unique<std::vector<std::uint8_t>>(std::move(response.body));
  // The length is read while `body` still holds the vector.
  SchemeAnswer answer{response.status, std::move(response.contentType), std::move(response.headers),
                      nullptr, static_cast<gint64>(body->size())};
  // the bytes own the body from here and free it with themselves
  auto* owned = body.release();
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer data) {
        std::unique_ptr<std::vector<std::uint8_t>>(static_cast<std::vector<std::uint8_t>*>(data));
      },
      owned);
  answer.body.reset(g_memory_input_stream_new_from_bytes(bytes));
  // The stream keeps its own reference, so the vector lives as long as it is needed.
  g_bytes_unref(bytes);
  return answer;
}

} // namespace noorvia::host
