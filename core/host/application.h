#pragma once
// The application builder over GTK + WebKitGTK: gathers the facilities (plugins), commands,
// and handlers, then builds the window, web view and schemes and runs the event loop.
// No GTK type appears here. Built and run on the main thread; only the handle (app_handle.h)
// crosses to other threads.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/app_handle.h"
#include "host/assets.h"
#include "host/commands.h"

namespace noorvia::host {

class Tray;

struct AppIdentity {
  std::string applicationId;  // also the single-instance key
  std::string productName;    // in the fatal start-up message
  std::string automationName; // the browser name WebDriver sessions see
  std::string displayName;    // the name the desktop shows the user, e.g. over a dialog
  bool rightToLeft = false;   // the native widgets (dialogs, menus) are laid out right to left
  int versionMajor = 0, versionMinor = 0, versionMicro = 0;
};

struct WindowDefinition {
  std::string label;
  std::string title;
  int width = 0, height = 0;
  int minWidth = 0, minHeight = 0;
  std::string backgroundColor; // "#RRGGBB", opaque
  std::string url;             // the page, e.g. "app://main/index.html"
};

struct AllowedCertificate {
  std::string host;                      // as in the address: "127.0.0.1", no port
  std::filesystem::path certificateFile; // PEM; read when the window is made
};

struct AppConfig {
  AppIdentity identity;
  WindowDefinition window;
  AssetTable assets;                   // served under app://main/
  std::string contentSecurityPolicy;   // on the HTML documents of the asset protocol
  std::filesystem::path localFileRoot; // the only folder the local-file protocol serves
  std::filesystem::path webDataDir;    // the web view's storage (local storage)
  std::filesystem::path webCacheDir;   // the web view's caches
  // Server certificates the web view accepts for one host each although no CA it trusts signed
  // them; every other host keeps the system's trust.
  std::vector<AllowedCertificate> allowedCertificates;
};

struct WindowEvent {
  enum class Kind { CloseRequested };
  std::string label;
  Kind kind;
  bool preventDefault = false; // for CloseRequested: the window is not closed
};

class Application {
public:
  using SecondStartHandler =
      std::function<void(const std::vector<std::string>& args, const std::string& cwd)>;
  using SetupHook = std::function<std::expected<void, std::string>(Application&)>;
  using WindowEventHandler = std::function<void(WindowEvent&)>;

  explicit Application(AppConfig config);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The second start of the program hands its arguments and working directory here.
  Application& singleInstance(SecondStartHandler onSecondStart);
  Application& plugin(Plugin plugin);
  Application& setup(SetupHook hook);
  Application& onWindowEvent(WindowEventHandler handler);
  Application& commands(std::vector<CommandEntry> entries);

  // The handle may be kept and used from any thread for the life of the process.
  std::shared_ptr<AppHandle> handle();
  // The process's arguments, the program path included.
  const std::vector<std::string>& arguments() const;
  // Keeps a tray icon for the life of the program; AppHandle::setTrayTooltip finds it by id.
  void addTray(std::unique_ptr<Tray> tray);
  // Whether a tray host shows one of the program's icons right now.
  bool trayShown() const;

  // Builds and runs the program; returns its exit status. A second start returns 0 once the
  // first instance has its arguments; a failure to build is fatal (status 101).
  int run(int argc, char** argv);

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

// Writes `message` to the standard error stream and ends the process with status 101.
// Any thread.
[[noreturn]] void fatal(const std::string& message);

} // namespace noorvia::host
