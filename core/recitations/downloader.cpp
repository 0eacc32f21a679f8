#include "recitations/downloader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/http_client.h"
#include "common/json_text.h"
#include "recitations/verse_names.h"

namespace noorvia {
namespace fs = std::filesystem;
namespace {

std::string systemMessage(int error) {
  return std::generic_category().message(error);
}

size_t appendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// The recording's bytes, or the client's message. One client serves the whole download, so
// that the connection is reused between files.
std::expected<std::string, std::string> fetch(CURL* client, const std::string& url) {
  std::string body;
  curl_easy_setopt(client, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(client, CURLOPT_WRITEDATA, &body);
  if (auto done = performRequest(client, url); !done)
    return std::unexpected(done.error().message);
  return body;
}

// Writes `.part` in one go, flushes it to disk and only then gives it its final name. A `.part`
// that fails on the way is removed: on a full disk it would keep the space the user must free.
std::expected<void, std::string> storeFile(const fs::path& target, const std::string& body) {
  const fs::path part = target.string() + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return std::unexpected(systemMessage(errno));
  int failure = 0;
  for (std::size_t written = 0; written < body.size() && failure == 0;) {
    const ssize_t n = ::write(fd, body.data() + written, body.size() - written);
    if (n >= 0)
      written += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      failure = errno;
  }
  if (failure == 0 && ::fsync(fd) != 0)
    failure = errno;
  if (::close(fd) != 0 && failure == 0)
    failure = errno;
  if (failure == 0 && ::rename(part.c_str(), target.c_str()) != 0)
    failure = errno;
  if (failure != 0) {
    ::unlink(part.c_str());
    return std::unexpected(systemMessage(failure));
  }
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
  auto client = makeHttpClient({.limit = DOWNLOAD_TIMEOUT, .caFile = server.caFile}, quitting);
  if (!client)
    return std::unexpected(client.error());

  const std::string folderUrl = server.base + "/data/" + request.folder + "/";
  for (std::size_t i = 0; i < request.files.size(); ++i) {
    if (downloads.takeCancel(request.key))
      return false;
    const std::string& name = request.files[i];
    const fs::path target = *dir / name;
    if (!fs::is_regular_file(target, error)) {
      auto body = fetch(client->get(), folderUrl + name);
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
