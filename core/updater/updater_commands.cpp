/*
 * Both updater commands do their slow work as jobs on the service's worker and answer from there.
 * An install request first passes two tests before it is queued: the kind of copy this is, and the
 * installing flag. Its job then looks for the update afresh, fetches the package into a staging
 * folder and swaps the tree from there, sending events to the page on the way.
 */
#include "updater/updater_commands.h"

#include "common/bridge_contract.generated.h"
#include "updater/update_install.h"

namespace noorvia {
namespace fs = std::filesystem;
namespace {

using host::AppHandle;
using host::Args;
using host::AsyncRun;
using host::CommandContext;
using host::CommandResult;
using host::Responder;
using updater::InstallRefusal;
using updater::InstallTree;

std::string downloadEvent(std::string_view event, Json data) {
  return dumpJson(Json{{"event", event}, {"data", std::move(data)}});
}

// Check, download, verify, unpack and swap; the staging folder goes in every case.
std::expected<void, std::string> updateTree(UpdaterService& service, const InstallTree& tree,
                                            AppHandle& app) {
  auto update = updater::checkForUpdate(service.settings, service.quitting);
  if (!update)
    return std::unexpected(update.error());
  // An empty inner value means the check worked but found nothing newer. That is an error for an
  // install, while the check command answers it with null.
  if (!*update)
    return std::unexpected(std::string("no newer version is offered"));
  auto staging = updater::makeStagingDir(tree);
  if (!staging)
    return std::unexpected(staging.error());
  const fs::path package = *staging / "package.tar.gz";
  updater::DownloadProgress progress{
      .started =
          [&app](std::uint64_t length) {
            app.emit(contract::event::UPDATER_DOWNLOAD,
                     downloadEvent("Started", {{"contentLength", length}}));
          },
      .chunk =
          [&app](std::uint64_t length) {
            app.emit(contract::event::UPDATER_DOWNLOAD,
                     downloadEvent("Progress", {{"chunkLength", length}}));
          },
  };
  auto installed =
      updater::downloadVerified(**update, service.settings, package, progress, service.quitting);
  // "Finished" marks the end of the verified download, not of the install, which can still fail
  // and then reaches the page as the command's error.
  if (installed) {
    app.emit(contract::event::UPDATER_DOWNLOAD, downloadEvent("Finished", Json::object()));
    installed = updater::installPackage(tree, package, *staging);
  }
  // The error_code overload keeps a failed clean-up from throwing, so the install's own result is
  // what comes back.
  std::error_code ignored;
  fs::remove_all(*staging, ignored);
  return installed;
}

} // namespace

host::Plugin updaterPlugin(std::shared_ptr<UpdaterService> service) {
  return host::Plugin{
      "updater",
      {{contract::command::PLUGIN_UPDATER_CHECK,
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
       {contract::command::PLUGIN_UPDATER_DOWNLOAD_AND_INSTALL,
        {},
        AsyncRun([service](const Args&, CommandContext& context, Responder respond) {
          // A copy that is not the user's to replace answers at once and fetches nothing.
          auto tree = updater::locateInstallTree(service->executable, service->desktopEntry);
          if (!tree) {
            respond(std::unexpected(tree.error() == InstallRefusal::SystemWide
                                        ? service->texts.systemWide
                                        : service->texts.notInstallTree));
            return;
          }
          // exchange returns the old value: the first request reads false and goes on, a second
          // reads true and is refused. Setting the flag before the post makes a job still waiting
          // in the queue count too.
          if (service->installing.exchange(true)) {
            respond(std::unexpected(std::string("an update is already being installed")));
            return;
          }
          AppHandle* app = &context.app;
          service->workers.post(
              [service = service.get(), app, tree = *tree, respond = std::move(respond)] {
                auto installed = updateTree(*service, tree, *app);
                // Cleared before the answer goes out, so a page that retries as soon as it hears
                // of a failure is not refused.
                service->installing = false;
                respond(installed ? CommandResult(Json()) : std::unexpected(installed.error()));
              });
        })}},
      nullptr};
}

} // namespace noorvia
