#pragma once
// Fetches a surah's verse recordings into the store, one file after another, each streamed
// to disk as it arrives and bounded by MAX_VERSE_BYTES. Only an audio answer that opens like
// an MP3 is written. A file gets its final name only by renaming a completely written ".part"
// file, so an interrupted download leaves nothing that looks stored; files already stored are
// not fetched again, which makes a rerun resume where the last one stopped.
#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "recitations/recitation_downloads.h"
#include "recitations/recitation_store.h"

namespace noorvia {

inline constexpr std::chrono::seconds DOWNLOAD_TIMEOUT{60};

// The server a download reads from and how its certificate is checked.
struct RecitationServer {
  std::string base;   // e.g. https://everyayah.com, no trailing slash
  std::string caFile; // empty: the system's trust store; otherwise only this CA is trusted
};

struct DownloadRequest {
  std::string key;
  std::string reciter;
  std::string folder;
  std::vector<std::string> files;
};

// Receives the "recitation-progress" payload after each file.
using ProgressSink = std::function<void(std::string payloadJson)>;

// True when every file is stored, false when `pending` was cancelled (before the next file
// starts, or before the first when it was cancelled while queued); otherwise the error text,
// which names the verse when its answer was refused. `quitting` aborts a transfer under way
// (the program is ending).
std::expected<bool, std::string>
downloadRecitation(const DownloadRequest& request, const DataDir& dataDir,
                   const RecitationServer& server, const RecitationDownloads::Pending& pending,
                   const ProgressSink& progress, const std::atomic<bool>& quitting);

} // namespace noorvia
