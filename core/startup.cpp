/*
 * Gathers the folders, the launch command, the shared services and the audio queue, hands them to
 * the application through its hooks and runs it. The queue's sending end goes into the alarm
 * state, while its receiving end travels through the setup hook to the audio thread. That hook
 * also starts the scheduler, adds the tray and shows the main window unless the arguments ask for
 * a hidden start. Once the event loop has returned, both services are stopped before the status is
 * passed on.
 */
#include "startup.h"

#include <memory>

#include "alarms/threads.h"
#include "app_state.h"
#include "command_table.h"
#include "host/app_icon.h"
#include "host/paths.h"
#include "host/relaunch.h"
#include "host/tray.h"
#include "lifecycle.h"
#include "native_texts.h"
#include "packaged_config.h"

namespace noorvia {
namespace {

// Starts the worker threads and the tray; runs in the first instance only.
std::expected<void, std::string> startupHook(host::Application& app, const AppState& state,
                                             AudioReceiver audioReceiver) {
  std::shared_ptr<host::AppHandle> handle = app.handle();
  std::shared_ptr<AlarmContext> alarms = state.alarms;
  // The audio thread takes over the receiver for good, so this hook can do its work just once.
  if (auto started = startAudioThread(std::move(audioReceiver), handle, alarms); !started)
    host::fatal("spawn audio thread: " + started.error());
  if (auto started = startSchedulerThread(handle, alarms); !started)
    host::fatal("spawn scheduler thread: " + started.error());

  if (!host::installDefaultWindowIcon(config::appIcon()))
    host::fatal("app icon");
  // The callbacks hold their own shared pointers, because they are called long after this function
  // has returned.
  auto tray = host::Tray::create({
      .id = std::string(config::MAIN_WINDOW),
      .appId = std::string(config::BUNDLE_ID),
      .title = std::string(config::DISPLAY_NAME),
      .tooltip = std::string(config::WINDOW_TITLE),
      .icon = config::appIcon(),
      .menu = {{"show", std::string(texts::TRAY_SHOW)},
               {std::string(STOP_ADHAN_ENTRY), std::string(texts::STOP_ADHAN), false},
               {"quiet", std::string(texts::TRAY_QUIET_DAY)},
               {"", ""},
               {"quit", std::string(texts::TRAY_QUIT)}},
      .onMenuEntry = [handle,
                      alarms](const std::string& id) { trayMenuHandler(id, *handle, *alarms); },
      .onLeftClick = [handle] { handle->toggleMainWindow(); },
  });
  // Unlike the failures above, a missing tray is returned to the caller of the hook.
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

  // Taken before anything can replace the install tree: a relaunch after an update starts the
  // program from here again, not from where the replaced tree was moved.
  auto launch = host::currentLaunchCommand();
  if (!launch)
    host::fatal(failure + launch.error());
  AppState state{
      .recitations = std::make_shared<RecitationService>(
          *dataDir, RecitationServer{.base = std::string(config::recitationServerBase()),
                                     .caFile = std::string(config::recitationServerCa())}),
      .updater = std::make_shared<UpdaterService>(
          config::updaterSettings(), launch->executable, std::string(config::DESKTOP_ENTRY),
          UpdaterTexts{.systemWide = std::string(texts::UPDATE_SYSTEM_WIDE),
                       .notInstallTree = std::string(texts::UPDATE_NOT_INSTALLED)}),
  };
  auto [audioSender, audioReceiver] = makeAudioQueue();
  // Stored before the commands and plugins are built from the state, so they find the sender in
  // place.
  state.alarms->audioCommands = std::move(audioSender);
  // Finding no resource folder does not stop the start; the alarm state then simply keeps its
  // initial value.
  if (auto found = host::resourceDir())
    state.alarms->resourceDir = *found;
  state.alarms->presence = {.stopLabel = std::string(texts::STOP_ADHAN),
                            .playerIdentity = std::string(config::DISPLAY_NAME),
                            .desktopEntry = std::string(config::BUNDLE_ID)};
  // The setup hook is copyable; the receiver is not.
  auto receiver = std::make_shared<AudioReceiver>(std::move(audioReceiver));

  // Declared after the state, so it is destroyed first; the hooks below refer to the state by
  // reference and rely on that order.
  host::Application app(config::appConfig(*dataDir, *cacheDir));
  std::shared_ptr<host::AppHandle> handle = app.handle();
  app.singleInstance([handle](const std::vector<std::string>&, const std::string&) {
       handle->showMainWindow(); // a second start only brings this instance forward
     })
      .setup([&state, receiver](host::Application& started) {
        forgetPreviousVersion(state.updater); // this start proves the update good
        // Moving out of the shared pointer empties the receiver it points to, so a second run of
        // this hook would have none to pass on.
        return startupHook(started, state, std::move(*receiver));
      })
      .onWindowEvent([handle, &app](host::WindowEvent& event) {
        // The tray is asked about at each window event, since it does not exist yet when this
        // handler is registered.
        hideOnClose(event, *handle, app.trayShown());
      })
      .commands(commandTable(state));
  for (host::Plugin& plugin : corePlugins(state))
    app.plugin(std::move(plugin));
  const int status = app.run(argc, argv);
  // The loop has ended by now, and the state, which still owns both services, is alive until this
  // function returns.
  state.recitations->stop();
  state.updater->stop();
  return status;
}

} // namespace noorvia
