#pragma once
// What the program takes from its own package: identity, window definition, content policy,
// folders and updater settings. Fixed at build time.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/app_icon.h"
#include "host/application.h"
#include "updater/updater.h"
#include "version.h"

namespace noorvia::config {

inline constexpr std::string_view PRODUCT_NAME = "Noorvia"; // where an id or a log line needs it
inline constexpr std::string_view DISPLAY_NAME = "نورفيا";  // wherever the user sees a name
inline constexpr std::string_view BUNDLE_ID = "com.zarqelvo.noorvia";
inline constexpr std::string_view EXECUTABLE_NAME = "noorvia-desktop";
inline constexpr std::string_view WINDOW_TITLE = DISPLAY_NAME;
inline constexpr std::string_view MAIN_WINDOW = "main";

// The program's icon (packaging/icons), compiled in.
host::AppIcon appIcon();

// Build settings (see core/CMakeLists.txt).
std::string_view recitationServerBase();
// The only CA the downloader trusts, for builds pointed at a test server; empty: the system's.
std::string_view recitationServerCa();
// The recitation server's own certificate, which the web view accepts for that server's host;
// set only in builds with a test CA, empty otherwise.
std::string_view recitationWebCertificate();
std::string_view updateEndpoint();
std::string_view updatePublicKey(); // Base64 of the two-line minisign public-key file
// The only CA the updater trusts, for builds pointed at a test server; empty: the system's.
std::string_view updateServerCa();
// The desktop entry's file name; it sits in the per-user install tree beside the executable.
inline constexpr std::string_view DESKTOP_ENTRY = "com.zarqelvo.noorvia.desktop";

// The updater's endpoint, key, trust and the running version.
updater::UpdaterSettings updaterSettings();

// The policy of the interface page; media may also come from `recitationServer`.
std::string contentSecurityPolicy(std::string_view recitationServer);

// What the web view accepts beyond the system's trust: `certificateFile` for the host of
// `server` ("https://host:port"), or nothing when there is no such file.
std::vector<host::AllowedCertificate> allowedCertificates(std::string_view server,
                                                          std::string_view certificateFile);

host::WindowDefinition mainWindow();

// Everything the application builder needs; both folders are the user's.
host::AppConfig appConfig(const std::filesystem::path& appDataDir,
                          const std::filesystem::path& cacheDir);

} // namespace noorvia::config
