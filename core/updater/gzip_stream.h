#pragma once
// A gzip-compressed file read front to back as the bytes it holds. Moves only. Any thread.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace noorvia::updater {

class GzipStream {
public:
  // Opens `file`; the error is the system's or the decompressor's message.
  static std::expected<GzipStream, std::string> open(const std::filesystem::path& file);

  GzipStream(GzipStream&&) noexcept;
  GzipStream& operator=(GzipStream&&) = delete;
  ~GzipStream();

  // Reads up to `size` bytes into `into`: fewer only where the stream ends. The error is the
  // system's or the decompressor's message (damaged data, a file that is not gzip).
  std::expected<std::size_t, std::string> read(void* into, std::size_t size);

private:
  struct Stream;
  explicit GzipStream(std::unique_ptr<Stream> stream);
  std::unique_ptr<Stream> stream_;
};

} // namespace noorvia::updater
