/*
 * Streams an HTTPS answer into a string or a new file and stops it as soon as its length breaks
 * the limit. Both public functions fill a Sink and pass it to perform(), which sets up curl; curl
 * then hands each piece to receive(). The Sink carries the reason for a stop back to perform(),
 * which turns it into the error text. A file's total is compared once more after the transfer.
 */
#include "updater/http_fetch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/http_client.h"
#include "common/new_file.h"

namespace noorvia::updater {
namespace {

// Where a transfer's bytes go; exactly one of `text` and `file` is set.
struct Sink {
  // Null until perform() has a client; start() reads the announced length from it, so it must be
  // set before the transfer runs.
  CURL* curl;
  std::string* text = nullptr;
  std::FILE* file = nullptr;
  const DownloadProgress* progress = nullptr;
  std::uint64_t expected = 0; // a file's stated length
  std::uint64_t written = 0;
  bool started = false;
  bool tooLong = false;     // the text went past MAX_TEXT_BYTES
  bool wrongLength = false; // the file's announced or received length is not the stated one
  int writeError = 0;       // errno of a failed write; curl's own calls may change errno after it

  // Called for each piece and once more after the transfer, with effect the first time only. It
  // waits for the first piece because the length is known once the headers are in.
  void start() {
    if (started)
      return;
    started = true;
    curl_off_t length = -1;
    curlCalls().getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (file && length >= 0 && static_cast<std::uint64_t>(length) != expected)
      wrongLength = true;
    if (progress && progress->started)
      progress->started(length > 0 ? static_cast<std::uint64_t>(length) : 0);
  }
};

// Returning less than `length` makes curl give up with CURLE_WRITE_ERROR; the flag set just before
// tells perform() why.
size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t length = size * count;
  sink->start();
  if (sink->wrongLength)
    return 0; // ends the transfer
  if (sink->text) {
    // Subtracting cannot wrap, as the text never exceeds the bound, whereas a sum could overflow.
    // With 1,048,570 bytes held, 6 more fit and a piece of 10 is refused whole.
    if (length > MAX_TEXT_BYTES - sink->text->size()) {
      sink->tooLong = true;
      return 0; // ends the transfer
    }
    sink->text->append(data, length);
  } else if (length > sink->expected - sink->written) {
    sink->wrongLength = true;
    return 0; // ends the transfer
  } else if (std::fwrite(data, 1, length, sink->file) != length) {
    // EIO stands in when errno is 0, because perform() takes a zero `writeError` to mean that no
    // write failed.
    sink->writeError = errno != 0 ? errno : EIO;
    return 0; // ends the transfer
  } else {
    sink->written += length;
  }
  if (sink->progress && sink->progress->chunk)
    sink->progress->chunk(length);
  return length;
}

std::expected<void, std::string> perform(const std::string& url, const HttpSettings& settings,
                                         Sink& sink, const std::atomic<bool>& quitting) {
  auto client = makeHttpClient({.limit = settings.limit, .caFile = settings.caFile}, quitting);
  if (!client)
    return std::unexpected(client.error());
  CURL* c = client->get();
  sink.curl = c;
  followHttpsOnly(c);
  curlCalls().setopt(c, CURLOPT_WRITEFUNCTION, receive);
  curlCalls().setopt(c, CURLOPT_WRITEDATA, &sink);
  auto done = performRequest(c, url);
  // The flags count only together with curl's write error, so a time-out or TLS failure keeps its
  // own message.
  if (!done && done.error().code == CURLE_WRITE_ERROR && sink.tooLong)
    return std::unexpected(url + ": the answer is larger than " + std::to_string(MAX_TEXT_BYTES) +
                           " bytes");
  if (!done && done.error().code == CURLE_WRITE_ERROR && sink.wrongLength)
    return std::unexpected(url + ": the package is not the " + std::to_string(sink.expected) +
                           " bytes the manifest states");
  if (!done && done.error().code == CURLE_WRITE_ERROR && sink.writeError != 0)
    return std::unexpected("cannot write the download: " +
                           std::string(std::strerror(sink.writeError)));
  if (!done)
    return std::unexpected(url + ": " + done.error().message);
  sink.start(); // an empty body still announces itself
  return {};
}

} // namespace

std::expected<std::string, std::string>
fetchText(const std::string& url, const HttpSettings& settings, const std::atomic<bool>& quitting) {
  std::string text;
  Sink sink{.curl = nullptr, .text = &text};
  if (auto done = perform(url, settings, sink, quitting); !done)
    return std::unexpected(done.error());
  return text;
}

std::expected<void, std::string>
downloadToFile(const std::string& url, const HttpSettings& settings,
               const std::filesystem::path& target, std::uint64_t size,
               const DownloadProgress& progress, const std::atomic<bool>& quitting) {
  const FilePtr file(createNewFile(target));
  if (!file)
    return std::unexpected("cannot create " + target.string() + ": " + std::strerror(errno));
  Sink sink{.curl = nullptr, .file = file.get(), .progress = &progress, .expected = size};
  if (auto done = perform(url, settings, sink, quitting); !done)
    return std::unexpected(done.error());
  // Catches what receive() cannot: a body that ends early without an announced length, such as 99
  // bytes of a stated 100, or an empty one.
  if (sink.written != size)
    return std::unexpected(url + ": the package is not the " + std::to_string(size) +
                           " bytes the manifest states");
  // fwrite may only have filled a buffer, so a full disk can first show here.
  if (!flushToDisk(file.get()))
    return std::unexpected("cannot write the download: " + std::string(std::strerror(errno)));
  return {};
}

} // namespace noorvia::updater
