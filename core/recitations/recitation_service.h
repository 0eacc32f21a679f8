#pragma once
// What the recitation commands share: where verses are stored, the server they come from, the
// downloads under way and the workers that run them. Built once at start-up; every member may be
// used from any thread.
#include <atomic>

#include "common/worker_pool.h"
#include "recitations/downloader.h"
#include "recitations/recitation_downloads.h"
#include "recitations/recitation_store.h"

namespace noorvia {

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

} // namespace noorvia
