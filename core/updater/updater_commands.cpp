#include "host/updater_plugin.h"

#include "host/update_install.h"

namespace noorvia::host {
namespace fs = std::filesystem;
namespace {

std::string downloadEvent(std::string_view event, Json data) {
  return dumpJson(Json{{"event", event}, {"data", std::move(data)}});
}

// Check, download, verify, unpack and swap; the staging folder goes in every case.
std::expected<void, std::string> updateTree(UpdaterService& service, const InstallTree& tree,
                                            AppHandle& app) {
  auto update = updater::checkForUpdate(service.settings, service.quitting);
  if (!update)
    return std::unexpected(update.error());
  if (!*update)
    return std::unexpected(std::string("no newer version is offered"));
  auto staging = makeStagingDir(tree);
  if (!staging)
    return std::unexpected(staging.error());
  const fs::path package = *staging / "package.tar.gz";
  updater::DownloadProgress progress{
      .started =
          [&app](std::uint64_t length) {
            app.emit(UPDATER_DOWNLOAD_EVENT, downloadEvent("Started", {{"contentLength", length}}));
          },
      .chunk =
          [&app](std::uint64_t length) {
            app.emit(UPDATER_DOWNLOAD_EVENT, downloadEvent("Progress", {{"chunkLength", length}}));
          },
  };
  auto installed =
      updater::downloadVerified(**update, service.settings, package, progress, service.quitting);
  if (installed) {
    app.emit(UPDATER_DOWNLOAD_EVENT, downloadEvent("Finished", Json::object()));
    installed = installPackage(tree, package, *staging);
  }
  std::error_code ignored;
  fs::remove_all(*staging, ignored);
  return installed;
}

} // namespace

UpdaterService::UpdaterService(updater::UpdaterSettings settings, fs::path executable,
                               std::string desktopEntry, UpdaterTexts texts)
    : settings(std::move(settings)), executable(std::move(executable)),
      desktopEntry(std::move(desktopEntry)), texts(std::move(texts)) {}

UpdaterService::~UpdaterService() {
  stop();
}

void UpdaterService::stop() {
  quitting = true;
  workers.shutdown();
}

Plugin updaterPlugin(std::shared_ptr<UpdaterService> service) {
  return Plugin{"updater",
                {{"plugin:updater|check",
                  {},
                  AsyncRun([service](const Args&, CommandContext&, Responder respond) {
                    // Jobs hold the service by address: stop() joins the worker before it goes.
                    service->workers.post([service = service.get(), respond = std::move(respond)] {
                      auto update = updater::checkForUpdate(service->settings, service->quitting);
                      if (!update)
                        respond(std::unexpected(update.error()));
                      else
                        respond(*update ? updater::updateToJson(**update) : Json());
                    });
                  })},
                 {"plugin:updater|download_and_install",
                  {},
                  AsyncRun([service](const Args&, CommandContext& context, Responder respond) {
                    // A copy that is not the user's to replace answers at once and fetches nothing.
                    auto tree = locateInstallTree(service->executable, service->desktopEntry);
                    if (!tree) {
                      respond(std::unexpected(tree.error() == InstallRefusal::SystemWide
                                                  ? service->texts.systemWide
                                                  : service->texts.notInstallTree));
                      return;
                    }
                    if (service->installing.exchange(true)) {
                      respond(std::unexpected(std::string("an update is already being installed")));
                      return;
                    }
                    AppHandle* app = &context.app;
                    service->workers.post(
                        [service = service.get(), app, tree = *tree, respond = std::move(respond)] {
                          auto installed = updateTree(*service, tree, *app);
                          service->installing = false;
                          respond(installed ? CommandResult(Json())
                                            : std::unexpected(installed.error()));
                        });
                  })}},
                nullptr};
}

void forgetPreviousVersion(const std::shared_ptr<UpdaterService>& service) {
  service->workers.post([service = service.get()] {
    if (auto tree = locateInstallTree(service->executable, service->desktopEntry))
      removePreviousTree(*tree);
  });
}

} // namespace noorvia::host
