/*
 * Runs the program on Linux: the builder methods collect plugins, commands, handlers and trays in
 * Impl, then run() prepares the environment, opens the display and hands control to
 * SingleInstance. Its primaryStarted callback initialises the plugins, fills the command registry
 * and builds the web view and window, while ownArguments runs the setup hook. Page calls travel
 * through the bridge to the dispatcher, and results return through MainThreadHandle, which uses
 * Impl as its target. A failing plugin, command registration or setup hook ends the process
 * through fatal().
 */
#include "host/application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "host/bridge_dispatch.h"
#include "host/bridge_messages.h"
#include "host/main_thread_handle.h"
#include "host/tray.h"
#include "platform/linux/asset_scheme.h"
#include "platform/linux/automation.h"
#include "platform/linux/local_file_scheme.h"
#include "platform/linux/main_window.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/startup_probe.h"
#include "platform/linux/ui_process_gl.h"
#include "platform/linux/web_view.h"

namespace noorvia::host {

void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // _exit() does not write out stdio buffers, so the open output streams are flushed by hand
  // first.
  std::fflush(nullptr);
  // Worker threads are never joined; ending here keeps them from racing static destructors.
  _exit(101);
}

namespace {

// "app://main/" for "app://main/index.html".
std::string pagePrefixOf(const std::string& url) {
  auto end = url.find('/', url.find("://") + 3);
  return url.substr(0, end) + "/";
}

// GTK 3 on Wayland can neither keep a window above the others nor take the focus for it, so
// the adhan could not come to the front. Under XWayland the X11 backend can; a backend the
// user chose through GDK_BACKEND is left alone. Process-local, so a browser we open for a
// link still runs natively.
void preferX11UnderWayland() {
  // DISPLAY must be set as well, or the x11 backend would have no server to connect to. GTK picks
  // its backend while it initialises, so this has to come before gtk_init_check().
  if (!g_getenv("GDK_BACKEND") && g_getenv("WAYLAND_DISPLAY") && g_getenv("DISPLAY"))
    gdk_set_allowed_backends("x11");
}

} // namespace

// State behind Application, and the target that MainThreadHandle works on. Members are destroyed
// in reverse order of declaration, so moving one can change what is still alive during shutdown.
struct Application::Impl final : HandleTarget {
  explicit Impl(AppConfig c)
      : config(std::move(c)), assetSource{config.assets, pagePrefixOf(config.window.url),
                                          config.contentSecurityPolicy} {}

  // Stays ahead of assetSource, whose initialiser reads the config that was moved in here.
  AppConfig config;
  AssetSchemeSource assetSource;
  BridgeEndpoint bridge;
  CommandRegistry registry;
  std::vector<Plugin> plugins;
  std::vector<CommandEntry> appCommands;
  SecondStartHandler onSecondStart;
  SetupHook setupHook;
  WindowEventHandler onWindowEvent;
  std::vector<std::string> args;
  std::vector<std::unique_ptr<Tray>> trays;
  std::shared_ptr<MainThreadHandle> handle;
  std::unique_ptr<CommandContext> commandContext;
  Application* owner = nullptr;

  std::unique_ptr<SingleInstance> instance;
  // Null until createMainWindow() sets it; evaluate() drops scripts that come earlier.
  WebKitWebView* view = nullptr;
  std::unique_ptr<MainWindow> window;
  // Empty unless exit() was called.
  std::optional<int> exitStatus;
  // Last: stopped first, while the registry and the context its reader uses are still here.
  std::unique_ptr<BridgeDispatcher> dispatcher;

  std::string fatalPrefix() const { return "error while running " + config.identity.productName; }

  // ---- HandleTarget ----
  void evaluate(const std::string& script) override {
    if (view)
      evaluateInBridgeWorld(view, script);
  }
  void showMainWindow() override {
    if (window)
      window->show();
  }
  void hideMainWindow() override {
    if (window)
      window->hide();
  }
  void minimiseMainWindow() override {
    if (window)
      window->minimise();
  }
  void toggleMainWindow() override {
    if (window)
      window->toggle();
  }
  void setAlwaysOnTop(bool onTop) override {
    if (window)
      window->setAlwaysOnTop(onTop);
  }
  void setTrayTooltip(const std::string& text) override {
    // Only a tray whose id equals the window label is changed; other trays are left as they are.
    for (auto& tray : trays)
      if (tray->id() == config.window.label)
        tray->setTooltip(text);
  }
  void showTrayEntry(const std::string& entryId, bool shown) override {
    for (auto& tray : trays)
      if (tray->id() == config.window.label)
        tray->showEntry(entryId, shown);
  }
  void exit(int status) override {
    // Stored before quitting, so run() finds it once the instance returns. Before run() has
    // created the instance, only the status is kept.
    exitStatus = status;
    if (instance)
      instance->quit();
  }

  // ---- build ----
  void startPrimary();
  void createMainWindow();
  void runSetupHook();
  bool closeRequested();
};

// The handler answers by changing preventDefault in the event it is given, and true means the
// close is to be stopped. Without a handler the answer is false.
bool Application::Impl::closeRequested() {
  if (!onWindowEvent)
    return false;
  WindowEvent event{config.window.label, WindowEvent::Kind::CloseRequested};
  onWindowEvent(event);
  return event.preventDefault;
}

void Application::Impl::createMainWindow() {
  GdkRGBA background{};
  if (!gdk_rgba_parse(&background, config.window.backgroundColor.c_str()))
    fatal(fatalPrefix() + ": invalid window background colour");

  // Schemes and certificates are set up on the context before the page is loaded, so its first
  // requests already meet them.
  WebKitWebContext* context = createWebContext(config.webDataDir, config.webCacheDir);
  registerAssetScheme(context, assetSource);
  registerLocalFileScheme(context, config.localFileRoot);
  allowCertificates(context, config.allowedCertificates);
  const bool automation = launchedByWebDriver();
  // The view does not exist yet, so automation gets a function that reads the member when a
  // session asks for it.
  if (automation)
    allowAutomation(context, config.identity, [this] { return view; });

  bridge.pagePrefix = assetSource.pagePrefix;
  // These callbacks hold the shared handle instead of this, because worker threads can outlive
  // Application, whose destructor detaches the handle.
  dispatcher = std::make_unique<BridgeDispatcher>(
      registry, *commandContext,
      [handle = handle](const CallId& id, CommandResult result) {
        handle->settle(id, std::move(result));
      },
      [handle = handle](std::function<void()> task) { handle->whileAttached(std::move(task)); });
  // The dispatcher and both bridge fields are ready before createWebView() receives the bridge.
  bridge.onCall = [this](const char* text) { dispatcher->receive(text); };
  view = createWebView(context, bridge, background, automation);
  if (automation)
    onSessionClose(view, [handle = handle] { handle->exit(0); });
  probeStartup(view);

  // Needs instance->app(), so this method can only run after run() has created the instance.
  window = std::make_unique<MainWindow>(
      instance->app(), config.window, GTK_WIDGET(view), [this] { return closeRequested(); },
      [this](std::function<void()> painted) { afterNextPaint(view, std::move(painted)); });
  markStartup("page-requested");
  // Loading comes last, when the bridge is connected and the window has its view.
  webkit_web_view_load_uri(view, config.window.url.c_str());
}

// Commands are registered before the page is created, so the page cannot call one that is still to
// be added. A plugin's init, if it has one, runs before its own commands go in.
void Application::Impl::startPrimary() {
  markStartup("instance-registered");
  for (Plugin& plugin : plugins) {
    if (plugin.init)
      if (auto ready = plugin.init(*commandContext); !ready)
        fatal(fatalPrefix() + ": " + plugin.name + ": " + ready.error());
    if (auto added = registry.add(std::move(plugin.commands)); !added)
      fatal(fatalPrefix() + ": " + added.error());
  }
  if (auto added = registry.add(std::move(appCommands)); !added)
    fatal(fatalPrefix() + ": " + added.error());
  createMainWindow();
}

// A missing hook counts as success, so "setup-done" is marked either way.
void Application::Impl::runSetupHook() {
  if (setupHook)
    if (auto ready = setupHook(*owner); !ready)
      fatal(fatalPrefix() + ": " + ready.error());
  markStartup("setup-done");
}

// The context is built from the handle and the handle from Impl, which fixes the order of these
// steps.
Application::Application(AppConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
  impl_->owner = this;
  impl_->handle = std::make_shared<MainThreadHandle>(*impl_);
  impl_->commandContext = std::make_unique<CommandContext>(CommandContext{*impl_->handle});
}

Application::~Application() {
  // Worker threads keep the handle beyond this point; it must not reach into what goes now.
  impl_->handle->detach();
}

// Only stores the handler; it runs from the secondStart callback in run(). A second call replaces
// the first.
Application& Application::singleInstance(SecondStartHandler onSecondStart) {
  impl_->onSecondStart = std::move(onSecondStart);
  return *this;
}
Application& Application::plugin(Plugin plugin) {
  impl_->plugins.push_back(std::move(plugin));
  return *this;
}
Application& Application::setup(SetupHook hook) {
  impl_->setupHook = std::move(hook);
  return *this;
}
Application& Application::onWindowEvent(WindowEventHandler handler) {
  impl_->onWindowEvent = std::move(handler);
  return *this;
}
// Appends, so entries from several calls add up, unlike the single handlers above.
Application& Application::commands(std::vector<CommandEntry> entries) {
  for (auto& entry : entries)
    impl_->appCommands.push_back(std::move(entry));
  return *this;
}
std::shared_ptr<AppHandle> Application::handle() {
  return impl_->handle;
}
// Empty until run() fills it; the first element is then argv[0].
const std::vector<std::string>& Application::arguments() const {
  return impl_->args;
}
void Application::addTray(std::unique_ptr<Tray> tray) {
  impl_->trays.push_back(std::move(tray));
}
bool Application::trayShown() const {
  return std::ranges::any_of(impl_->trays, [](const auto& tray) { return tray->shown(); });
}

int Application::run(int argc, char** argv) {
  markStartup("main");
  impl_->args.assign(argv, argv + argc);
  // Without a display GTK would abort; say what is missing instead. GTK options are left
  // in place: the program's arguments are its own.
  preferX11UnderWayland();
  withholdGlFromUiProcess();
  prepareWebProcessEnvironment();
  const bool displayOpened = gtk_init_check(nullptr, nullptr);
  // Comes before the result is checked, so it also happens when no display opened.
  releaseGtkGlSetting();
  markStartup("display-opened");
  if (!displayOpened) {
    std::fprintf(stderr,
                 "%s: cannot open a display. Start it inside a desktop session, or set DISPLAY "
                 "(for example under xvfb-run).\n",
                 argc > 0 ? argv[0] : impl_->config.identity.productName.c_str());
    return 1;
  }
  Impl& impl = *impl_;
  if (!impl.config.identity.displayName.empty())
    g_set_application_name(impl.config.identity.displayName.c_str());
  if (impl.config.identity.rightToLeft)
    gtk_widget_set_default_direction(GTK_TEXT_DIR_RTL);
  // Kept in Impl so that exit() can reach it. The callbacks refer to Impl, which owns the instance
  // and so outlives it.
  impl.instance = std::make_unique<SingleInstance>(
      impl.config.identity.applicationId, impl.config.identity.productName,
      SingleInstance::Events{
          .primaryStarted = [&impl] { impl.startPrimary(); },
          .ownArguments = [&impl] { impl.runSetupHook(); },
          .secondStart =
              [&impl](const std::vector<std::string>& args, const std::string& cwd) {
                // Without a handler a second start has no effect here.
                if (impl.onSecondStart)
                  impl.onSecondStart(args, cwd);
              },
      });
  const int status = impl.instance->run(argc, argv);
  // A status given to exit() wins: after exit(3) this returns 3, whatever the instance reported.
  return impl.exitStatus.value_or(status);
}

} // namespace noorvia::host
