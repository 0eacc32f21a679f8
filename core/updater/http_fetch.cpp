#include "updater/http_fetch.h"

#include <curl/curl.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace noorvia::updater {
namespace {

constexpr const char* USER_AGENT = "Noorvia";

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where a transfer's bytes go; exactly one of `text` and `file` is set.
struct Sink {
  CURL* curl;
  std::string* text = nullptr;
  std::FILE* file = nullptr;
  const DownloadProgress* progress = nullptr;
  const std::atomic<bool>* quitting;
  bool started = false;
  bool writeFailed = false;

  void start() {
    if (started)
      return;
    started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (progress && progress->started)
      progress->started(length > 0 ? static_cast<std::uint64_t>(length) : 0);
  }
};

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t length = size * count;
  sink->start();
  if (sink->text) {
    sink->text->append(data, length);
  } else if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->writeFailed = true;
    return 0; // ends the transfer
  }
  if (sink->progress && sink->progress->chunk)
    sink->progress->chunk(length);
  return length;
}

int watchQuit(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Sink*>(user)->quitting->load() ? 1 : 0;
}

std::expected<void, std::string> perform(const std::string& url, const HttpSettings& settings,
                                         Sink& sink) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlHandle curl(curl_easy_init());
  if (!curl)
    return std::unexpected(std::string("the HTTP client could not be created"));
  CURL* c = curl.get();
  sink.curl = c;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, USER_AGENT);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.limit.count()));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L); // 400–599 end the transfer as errors
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);    // worker threads: no SIGALRM for DNS time-outs
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, watchQuit);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  if (!settings.caFile.empty())
    curl_easy_setopt(c, CURLOPT_CAINFO, settings.caFile.c_str());
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_WRITE_ERROR && sink.writeFailed)
    return std::unexpected("cannot write the download: " + std::string(std::strerror(errno)));
  if (code != CURLE_OK)
    return std::unexpected(url + ": " + (errorText[0] ? errorText : curl_easy_strerror(code)));
  sink.start(); // an empty body still announces itself
  return {};
}

} // namespace

std::expected<std::string, std::string>
fetchText(const std::string& url, const HttpSettings& settings, const std::atomic<bool>& quitting) {
  std::string text;
  Sink sink{.curl = nullptr, .text = &text, .quitting = &quitting};
  if (auto done = perform(url, settings, sink); !done)
    return std::unexpected(done.error());
  return text;
}

std::expected<void, std::string> downloadToFile(const std::string& url,
                                                const HttpSettings& settings,
                                                const std::filesystem::path& target,
                                                const DownloadProgress& progress,
                                                const std::atomic<bool>& quitting) {
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(target.c_str(), "wbxe"));
  if (!file)
    return std::unexpected("cannot create " + target.string() + ": " + std::strerror(errno));
  Sink sink{.curl = nullptr, .file = file.get(), .progress = &progress, .quitting = &quitting};
  if (auto done = perform(url, settings, sink); !done)
    return std::unexpected(done.error());
  if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0)
    return std::unexpected("cannot write the download: " + std::string(std::strerror(errno)));
  return {};
}

} // namespace noorvia::updater
