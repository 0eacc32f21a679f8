#include "recitations/downloader.h"

#include <optional>
#include <system_error>

#include "common/http_client.h"
#include "common/json_text.h"
#include "recitations/verse_answer.h"
#include "recitations/verse_names.h"

namespace noorvia {
namespace {

std::string tooLarge() {
  return "the recording is larger than " + std::to_string(MAX_VERSE_BYTES >> 20) + " MiB";
}

// Receives one verse into `<name>.part` inside the reciter's folder as it arrives. Nothing is
// written before the answer is known to be a recording: its status and type, then its first
// bytes; the file is opened only after that look.
class VerseSink {
public:
  VerseSink(CURL* client, const ReciterFolder& folder, const std::string& name)
      : client_(client), folder_(*folder.handle()), part_(name + ".part") {}
  ~VerseSink() {
    file_.reset();
    if (created_)
      folder_.remove(part_);
  }

  static size_t receive(char* data, size_t size, size_t count, void* self) {
    return static_cast<VerseSink*>(self)->take({data, size * count}) ? size * count : 0;
  }

  // Why the transfer stopped early, when this sink stopped it.
  const std::optional<std::string>& refusal() const { return refusal_; }

  // After a complete transfer: checks what the callbacks could not (an empty or tiny body),
  // flushes the file to disk and gives it its final name.
  std::expected<void, std::string> finish(const std::string& name) {
    if (!checkedAnswer_ && !checkAnswer())
      return std::unexpected(*refusal_);
    if (!file_ && !openWithHead())
      return std::unexpected(*refusal_);
    std::error_code failure = file_->flushToDiskAndClose();
    file_.reset();
    if (!failure)
      failure = folder_.rename(part_, name);
    if (failure)
      return std::unexpected(failure.message());
    created_ = false;
    return {};
  }

private:
  bool take(std::string_view bytes) {
    if (!checkedAnswer_ && !checkAnswer())
      return false;
    received_ += bytes.size();
    if (received_ > MAX_VERSE_BYTES)
      return refuse(tooLarge());
    if (!file_) {
      const auto wanted = std::min(bytes.size(), MP3_HEAD_BYTES - head_.size());
      head_.append(bytes.substr(0, wanted));
      bytes.remove_prefix(wanted);
      if (head_.size() < MP3_HEAD_BYTES)
        return true;
      if (!openWithHead())
        return false;
    }
    return writeAll(bytes);
  }

  bool checkAnswer() {
    checkedAnswer_ = true;
    long status = 0;
    const char* type = nullptr;
    curlCalls().getinfo(client_, CURLINFO_RESPONSE_CODE, &status);
    curlCalls().getinfo(client_, CURLINFO_CONTENT_TYPE, &type);
    if (auto refused = refusedAnswer(status, type))
      return refuse(std::move(*refused));
    return true;
  }

  bool openWithHead() {
    if (!opensLikeMp3(head_))
      return refuse("the answer does not begin like an MP3 recording");
    auto opened = folder_.writeFile(part_);
    if (!opened)
      return refuse(opened.error().message());
    file_.emplace(std::move(*opened));
    created_ = true;
    return writeAll(head_);
  }

  bool writeAll(std::string_view bytes) {
    if (auto failure = file_->write(bytes))
      return refuse(failure.message());
    return true;
  }

  bool refuse(std::string why) {
    refusal_ = std::move(why);
    return false;
  }

  CURL* client_;
  const FolderHandle& folder_;
  const std::string part_;
  std::optional<FolderFile> file_;
  bool created_ = false; // a .part of ours exists and must go unless it gets its final name
  bool checkedAnswer_ = false;
  std::string head_;
  std::uint64_t received_ = 0;
  std::optional<std::string> refusal_;
};

// Fetches one verse into the folder. One client serves the whole download, so that the
// connection is reused between files. A `.part` that fails on the way is removed: on a full
// disk it would keep the space the user must free.
std::expected<void, std::string> fetchVerse(CURL* client, const std::string& url,
                                            const ReciterFolder& folder, const std::string& name) {
  VerseSink sink(client, folder, name);
  curlCalls().setopt(client, CURLOPT_WRITEFUNCTION, VerseSink::receive);
  curlCalls().setopt(client, CURLOPT_WRITEDATA, &sink);
  auto done = performRequest(client, url);
  if (!done && sink.refusal())
    return std::unexpected(name + ": " + *sink.refusal());
  if (!done && done.error().code == CURLE_FILESIZE_EXCEEDED)
    return std::unexpected(name + ": " + tooLarge());
  if (!done)
    return std::unexpected(done.error().message);
  if (auto stored = sink.finish(name); !stored)
    return std::unexpected(name + ": " + stored.error());
  return {};
}

std::string progressPayload(const std::string& key, std::size_t done, std::size_t total) {
  return dumpJson(Json{{"key", key}, {"done", done}, {"total", total}});
}

} // namespace

std::expected<bool, std::string>
downloadRecitation(const DownloadRequest& request, const DataDir& dataDir,
                   const RecitationServer& server, const RecitationDownloads::Pending& pending,
                   const ProgressSink& progress, const std::atomic<bool>& quitting) {
  if (!isSafeName(request.folder) ||
      !std::ranges::all_of(request.files, [](const auto& f) { return isVerseFileName(f); }))
    return std::unexpected(std::string(INVALID_REQUEST));
  if (!isSafeName(request.reciter))
    return std::unexpected(std::string(INVALID_RECITER));
  // cancelled while it waited for a worker
  if (pending.cancelled())
    return false;
  auto folder = ReciterFolder::open(dataDir, request.reciter, ReciterFolder::Missing::create);
  if (!folder)
    return std::unexpected(folder.error());

  auto client = makeHttpClient({.limit = DOWNLOAD_TIMEOUT, .caFile = server.caFile}, quitting);
  if (!client)
    return std::unexpected(client.error());
  CURL* c = client->get();
  // a Content-Length above the bound ends the transfer before the body is read
  curlCalls().setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_VERSE_BYTES));
  followHttpsOnly(c);

  const std::string folderUrl = server.base + "/data/" + request.folder + "/";
  for (std::size_t i = 0; i < request.files.size(); ++i) {
    if (pending.cancelled())
      return false;
    const std::string& name = request.files[i];
    if (!folder->holdsVerse(name))
      if (auto fetched = fetchVerse(c, folderUrl + name, *folder, name); !fetched)
        return std::unexpected(fetched.error());
    if (progress)
      progress(progressPayload(request.key, i + 1, request.files.size()));
  }
  return true;
}

} // namespace noorvia
