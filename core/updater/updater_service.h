#pragma once
// What the updater's commands share: the settings of the update check, where this copy runs
// from, the texts of its refusals and the worker that does the network work and the install.
// Built once at start-up; every member may be used from any thread.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "common/worker_pool.h"
#include "updater/updater.h"

namespace noorvia {

// The errors the user reads when this copy cannot replace itself. The page shows an answer
// that begins with an Arabic letter as it is, so these must, and no diagnostic may.
struct UpdaterTexts {
  std::string systemWide;     // names the package manager
  std::string notInstallTree; // e.g. a copy run from its build folder
};

class UpdaterService {
public:
  // `executable` is where this program was started from; `desktopEntry` the file name that
  // marks an install tree.
  UpdaterService(updater::UpdaterSettings settings, std::filesystem::path executable,
                 std::string desktopEntry, UpdaterTexts texts);
  ~UpdaterService();

  // Aborts a transfer under way and waits for the worker. Called when the event loop has ended.
  void stop();

  const updater::UpdaterSettings settings;
  const std::filesystem::path executable;
  const std::string desktopEntry;
  const UpdaterTexts texts;
  std::atomic<bool> quitting{false};
  std::atomic<bool> installing{false};
  WorkerPool workers{1, "updater"};
};

// Once the program has started from an updated tree, the tree it replaced can go. Runs on the
// updater's worker; does nothing for copies that are not install trees.
void forgetPreviousVersion(const std::shared_ptr<UpdaterService>& service);

} // namespace noorvia
