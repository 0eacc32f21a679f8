#include "startup.h"

#include <atomic>
#include <memory>

#include "alarms/threads.h"
#include "app_state.h"
#include "command_table.h"
#include "host/app_icon.h"
#include "host/autostart_plugin.h"
#include "host/dialogs_plugin.h"
#include "host/notifications_plugin.h"
#include "host/paths.h"
#include "host/relaunch_plugin.h"
#include "host/tray.h"
#include "lifecycle.h"
#include "packaged_config.h"
#include "recitation_commands.h"

namespace noorvia {
namespace {

std::expected<void, std::string> startupHook(host::Application& app) {
  std::shared_ptr<host::AppHandle> handle = app.handle();

  auto [audioSender, audioReceiver] = makeAudioQueue();
  auto adhanPlaying = std::make_shared<std::atomic<bool>>(false);
  std::optional<std::filesystem::path> resources;
  if (auto found = host::resourceDir())
    resources = *found;
  if (auto started = startAudioThread(std::move(audioReceiver), handle, adhanPlaying, resources);
      !started)
    host::fatal("spawn audio thread: " + started.error());

  auto schedule = std::make_shared<ScheduleState>();

  auto state = std::make_shared<AppState>();
  state->audioCommands = audioSender;
  state->adhanPlaying = adhanPlaying;
  state->schedule = schedule;
  app.state().manage(state);

  if (auto started = startSchedulerThread(handle, schedule, state); !started)
    host::fatal("spawn scheduler thread: " + started.error());

  if (!host::installDefaultWindowIcon())
    host::fatal("app icon");
  auto tray = host::Tray::create({
      .id = std::string(config::MAIN_WINDOW),
      .appId = std::string(config::BUNDLE_ID),
      .title = std::string(config::PRODUCT_NAME),
      .tooltip = std::string(config::WINDOW_TITLE),
      .menu = {{"show", "إظهار نورفيا"}, {"stop", "إيقاف الأذان"}, {"", ""}, {"quit", "خروج"}},
      .onMenuEntry = [handle,
                      state](const std::string& id) { trayMenuHandler(id, *handle, state.get()); },
      .onLeftClick = [handle] { handle->toggleMainWindow(); },
  });
  if (!tray)
    return std::unexpected("tray icon: " + tray.error());
  app.addTray(std::move(*tray));

  if (!startsHidden(app.arguments()))
    handle->showMainWindow();
  return {};
}

} // namespace

int runNoorvia(int argc, char** argv) {
  const std::string failure = "error while running " + std::string(config::PRODUCT_NAME) + ": ";
  auto dataDir = host::appDataDir(config::BUNDLE_ID);
  if (!dataDir)
    host::fatal(failure + dataDir.error());

  auto cacheDir = host::cacheDir(config::BUNDLE_ID);
  if (!cacheDir)
    host::fatal(failure + cacheDir.error());

  auto recitations = std::make_shared<RecitationService>(
      *dataDir, RecitationServer{.base = std::string(config::recitationServerBase()),
                                 .caFile = std::string(config::recitationServerCa())});
  host::Application app(config::appConfig(*dataDir, *cacheDir));
  std::shared_ptr<host::AppHandle> handle = app.handle();
  app.singleInstance([handle](const std::vector<std::string>&, const std::string&) {
       handle->showMainWindow(); // a second start only brings this instance forward
     })
      .plugin(host::notificationsPlugin(std::string(config::PRODUCT_NAME)))
      .plugin(host::autostartPlugin(std::string(config::BUNDLE_ID),
                                    std::string(config::PRODUCT_NAME), {std::string(HIDDEN_FLAG)}))
      .plugin(host::dialogsPlugin())
      .plugin(host::relaunchPlugin())
      .setup(startupHook)
      .onWindowEvent([handle, &app](host::WindowEvent& event) {
        hideOnClose(event, *handle, app.trayShown());
      })
      .commands(commandTable())
      .commands(recitationCommands(recitations));
  const int status = app.run(argc, argv);
  recitations->stop();
  return status;
}

} // namespace noorvia
