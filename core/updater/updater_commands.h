#pragma once
// The updater facility on the bridge:
//   "plugin:updater|check" → null, or {version, currentVersion, date, body, rawJson};
//   "plugin:updater|download_and_install" → null once the new tree is in place (the page then
//   asks "plugin:process|relaunch"), with "updater-download" events on the way:
//   {"event":"Started","data":{"contentLength":N}}, {"event":"Progress","data":{"chunkLength":N}},
//   {"event":"Finished","data":{}}.
// Network work and installing run on the updater's own worker.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/worker_pool.h"
#include "host/commands.h"
#include "updater/updater.h"

namespace noorvia::host {

inline constexpr std::string_view UPDATER_DOWNLOAD_EVENT = "updater-download";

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

Plugin updaterPlugin(std::shared_ptr<UpdaterService> service);

// Once the program has started from an updated tree, the tree it replaced can go. Runs on the
// updater's worker; does nothing for copies that are not install trees.
void forgetPreviousVersion(const std::shared_ptr<UpdaterService>& service);

} // namespace noorvia::host
