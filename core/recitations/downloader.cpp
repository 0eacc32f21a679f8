#include "recitations/downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "common/json_text.h"
#include "recitations/verse_names.h"

namespace noorvia {
namespace fs = std::filesystem;
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

std::string systemMessage(int error) {
  return std::generic_category().message(error);
}

struct Transfer {
  std::string body;
  const std::atomic<bool>* quitting;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  return size * count;
}

int watchQuit(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->quitting->load() ? 1 : 0;
}

// One client for the whole download, so that the connection is reused between files.
std::expected<CurlHandle, std::string> makeClient(const RecitationServer& server) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlHandle curl(curl_easy_init());
  if (!curl)
    return std::unexpected(std::string("the HTTP client could not be created"));
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_USERAGENT, DOWNLOAD_USER_AGENT);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::chrono::milliseconds(DOWNLOAD_TIMEOUT).count()));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L); // 400–599 end the transfer as errors
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);    // worker threads: no SIGALRM for DNS time-outs
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, watchQuit);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (!server.caFile.empty())
    curl_easy_setopt(c, CURLOPT_CAINFO, server.caFile.c_str());
  return curl;
}

// The recording's bytes, or the client's message.
std::expected<std::string, std::string> fetch(CURL* curl, const std::string& url,
                                              const std::atomic<bool>& quitting) {
  Transfer transfer{.body = {}, .quitting = &quitting};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (code != CURLE_OK)
    return std::unexpected(std::string(errorText[0] ? errorText : curl_easy_strerror(code)));
  return std::move(transfer.body);
}

// Writes `.part` in one go, flushes it to disk and only then gives it its final name.
std::expected<void, std::string> storeFile(const fs::path& target, const std::string& body) {
  const fs::path part = target.string() + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return std::unexpected(systemMessage(errno));
  std::size_t written = 0;
  while (written < body.size()) {
    const ssize_t n = ::write(fd, body.data() + written, body.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return std::unexpected(systemMessage(error));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0)
    return std::unexpected(systemMessage(errno));
  std::error_code error;
  fs::rename(part, target, error);
  if (error)
    return std::unexpected(error.message());
  return {};
}

std::string progressPayload(const std::string& key, std::size_t done, std::size_t total) {
  return dumpJson(Json{{"key", key}, {"done", done}, {"total", total}});
}

} // namespace

std::expected<bool, std::string>
downloadRecitation(const DownloadRequest& request, const DataDir& dataDir,
                   const RecitationServer& server, RecitationDownloads& downloads,
                   const ProgressSink& progress, const std::atomic<bool>& quitting) {
  if (!isSafeName(request.folder) ||
      !std::ranges::all_of(request.files, [](const auto& f) { return isVerseFileName(f); }))
    return std::unexpected(std::string(INVALID_REQUEST));
  auto dir = reciterDir(dataDir, request.reciter);
  if (!dir)
    return std::unexpected(dir.error());
  std::error_code error;
  fs::create_directories(*dir, error);
  if (error)
    return std::unexpected(error.message());

  // A cancellation sent while no download of this key ran is stale.
  downloads.takeCancel(request.key);
  auto client = makeClient(server);
  if (!client)
    return std::unexpected(client.error());

  const std::string folderUrl = server.base + "/data/" + request.folder + "/";
  for (std::size_t i = 0; i < request.files.size(); ++i) {
    if (downloads.takeCancel(request.key))
      return false;
    const std::string& name = request.files[i];
    const fs::path target = *dir / name;
    if (!fs::is_regular_file(target, error)) {
      auto body = fetch(client->get(), folderUrl + name, quitting);
      if (!body)
        return std::unexpected(body.error());
      if (auto stored = storeFile(target, *body); !stored)
        return std::unexpected(stored.error());
    }
    if (progress)
      progress(progressPayload(request.key, i + 1, request.files.size()));
  }
  return true;
}

} // namespace noorvia
