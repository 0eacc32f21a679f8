#include "platform/linux/local_file_answer.h"

#include <gio/gunixinputstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "host/local_files.h"

namespace noorvia::host {
namespace {

std::string audioOrGuessedType(const std::filesystem::path& file) {
  if (file.extension() == ".mp3")
    return "audio/mpeg";
  gboolean uncertain = FALSE;
  g_autofree char* guessed = g_content_type_guess(file.c_str(), nullptr, 0, &uncertain);
  g_autofree char* mime = guessed ? g_content_type_get_mime_type(guessed) : nullptr;
  return mime ? mime : "application/octet-stream";
}

// Owns a descriptor until a stream takes it over.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0)
      close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

// The rest of the file from the descriptor's offset, read as WebKit pulls it.
StreamPtr streamToEnd(Descriptor& file) {
  return StreamPtr(g_unix_input_stream_new(file.release(), TRUE));
}

// A range that stops before the end: read here, since a file stream would run on to the end.
std::optional<StreamPtr> readSpan(const Descriptor& file, std::uint64_t first,
                                  std::uint64_t count) {
  std::vector<std::uint8_t> bytes(count);
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(file.fd, bytes.data() + done, count - done, static_cast<off_t>(first + done));
    if (got <= 0)
      return std::nullopt;
    done += static_cast<std::uint64_t>(got);
  }
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  StreamPtr stream(g_memory_input_stream_new_from_bytes(data));
  g_bytes_unref(data);
  return stream;
}

} // namespace

SchemeAnswer answerLocalFile(const std::filesystem::path& root, std::string_view encodedPath,
                             std::optional<std::string_view> rangeHeader) {
  auto file = resolveLocalFile(root, encodedPath);
  if (!file)
    return answerFromMemory(textResponse(403, "forbidden"));
  // Non-blocking, so that a FIFO put in place after the check cannot hang the open; the
  // descriptor itself is then checked, whatever the path points to by now.
  Descriptor opened{open(file->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (opened.fd < 0)
    return answerFromMemory(textResponse(404, "not found"));
  struct stat info {};
  if (fstat(opened.fd, &info) != 0 || !S_ISREG(info.st_mode))
    return answerFromMemory(textResponse(403, "forbidden"));
  const auto size = static_cast<std::uint64_t>(info.st_size);

  const RangeRequest range = rangeHeader ? parseRange(*rangeHeader, size) : WholeFile{};
  if (std::holds_alternative<Unsatisfiable>(range)) {
    SchemeAnswer refused = answerFromMemory(textResponse(416, "range not satisfiable"));
    refused.headers["Content-Range"] = "bytes */" + std::to_string(size);
    return refused;
  }
  SchemeAnswer answer;
  answer.contentType = audioOrGuessedType(*file);
  answer.headers["Content-Type"] = answer.contentType;
  answer.headers["Accept-Ranges"] = "bytes";
  // The page reads stored recordings with fetch() from its own origin (the media element
  // refuses this scheme), which is a cross-origin read.
  answer.headers["Access-Control-Allow-Origin"] = "app://main";
  if (const auto* asked = std::get_if<ByteRange>(&range)) {
    ByteRange span = *asked;
    if (span.last + 1 < size && span.last - span.first >= MAX_SPAN_IN_MEMORY)
      span.last = span.first + MAX_SPAN_IN_MEMORY - 1;
    const std::uint64_t count = span.last - span.first + 1;
    if (span.last + 1 == size) {
      if (lseek(opened.fd, static_cast<off_t>(span.first), SEEK_SET) < 0)
        return answerFromMemory(textResponse(404, "not found"));
      answer.body = streamToEnd(opened);
    } else {
      auto read = readSpan(opened, span.first, count);
      if (!read)
        return answerFromMemory(textResponse(404, "not found"));
      answer.body = std::move(*read);
    }
    answer.status = 206;
    answer.length = static_cast<gint64>(count);
    answer.headers["Content-Range"] = "bytes " + std::to_string(span.first) + "-" +
                                      std::to_string(span.last) + "/" + std::to_string(size);
    return answer;
  }
  answer.body = streamToEnd(opened);
  answer.length = static_cast<gint64>(size);
  return answer;
}

} // namespace noorvia::host
