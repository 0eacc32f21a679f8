#pragma once
// The recitation store's commands: download_recitation, cancel_recitation_download,
// delete_recitation_files, recitation_paths. They carry their own state, captured here.
#include <atomic>
#include <memory>
#include <vector>

#include "common/worker_pool.h"
#include "host/commands.h"
#include "recitations/downloader.h"
#include "recitations/recitation_downloads.h"
#include "recitations/recitation_store.h"

namespace noorvia {

// Emitted with {key, done, total} as a download advances.
inline constexpr std::string_view RECITATION_PROGRESS_EVENT = "recitation-progress";

class RecitationService {
public:
  RecitationService(DataDir dataDir, RecitationServer server);
  ~RecitationService();

  // Aborts transfers under way (their ".part" files stay, the final names are never
  // taken) and waits for the workers. Called when the event loop has ended.
  void stop();

  const DataDir dataDir;
  const RecitationServer server;
  RecitationDownloads downloads;
  std::atomic<bool> quitting{false};
  WorkerPool workers{2, "recitation-dl"};
};

std::vector<host::CommandEntry> recitationCommands(std::shared_ptr<RecitationService> service);

} // namespace noorvia
