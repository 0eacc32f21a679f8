/*
 * Holds the updater's shared state and ends its work: jobs use the service by plain pointer, so
 * destruction goes through stop() first.
 */
#include "updater/updater_service.h"

#include "updater/update_install.h"

namespace noorvia {

UpdaterService::UpdaterService(updater::UpdaterSettings settings, std::filesystem::path executable,
                               std::string desktopEntry, UpdaterTexts texts)
    : settings(std::move(settings)), executable(std::move(executable)),
      desktopEntry(std::move(desktopEntry)), texts(std::move(texts)) {}

UpdaterService::~UpdaterService() {
  stop();
}

void UpdaterService::stop() {
  // Set before shutdown(), which waits for the worker, so that a transfer under way can see the
  // flag and end early.
  quitting = true;
  workers.shutdown();
}

void forgetPreviousVersion(const std::shared_ptr<UpdaterService>& service) {
  service->workers.post([service = service.get()] {
    if (auto tree = updater::locateInstallTree(service->executable, service->desktopEntry))
      updater::removePreviousTree(*tree);
  });
}

} // namespace noorvia
