#include "packaged_config.h"

#include "embedded_assets.h"

namespace noorvia::config {

std::string_view recitationServerBase() {
  return NOORVIA_RECITATION_SERVER;
}
std::string_view recitationServerCa() {
  return NOORVIA_RECITATION_CA;
}
std::string_view recitationWebCertificate() {
  return NOORVIA_RECITATION_WEB_CERT;
}
std::string_view updateEndpoint() {
  return NOORVIA_UPDATE_ENDPOINT;
}
std::string_view updatePublicKey() {
  return NOORVIA_UPDATE_PUBLIC_KEY;
}
std::string_view updateServerCa() {
  return NOORVIA_UPDATE_CA;
}

updater::UpdaterSettings updaterSettings() {
  return {.endpoint = std::string(updateEndpoint()),
          .publicKey = std::string(updatePublicKey()),
          .currentVersion = std::string(VERSION),
          .http = {.caFile = std::string(updateServerCa())}};
}

std::string contentSecurityPolicy(std::string_view recitationServer) {
  // Both forms of the local-file protocol: the bare scheme and its loopback origin.
  const std::string localFiles = "appfile: appfile://localhost";
  // The web view's media player refuses the local-file scheme as a source, so a stored verse
  // is read (connect-src, local files only) into a MediaSource played from its blob: URL
  // (media-src blob:). Scripts are the page's own; the text shaper is WebAssembly, compiled
  // from the page's file.
  return "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; img-src 'self' data: " +
         localFiles + "; media-src 'self' " + localFiles +
         " blob: " + std::string(recitationServer) + "; connect-src 'self' " + localFiles +
         "; style-src 'self' 'unsafe-inline'; font-src 'self' data:" +
         // Neither falls back to default-src: no form is sent and no base address changes links.
         "; form-action 'none'; base-uri 'none'";
}

std::vector<host::AllowedCertificate> allowedCertificates(std::string_view server,
                                                          std::string_view certificateFile) {
  constexpr std::string_view scheme = "https://";
  if (certificateFile.empty() || !server.starts_with(scheme))
    return {};
  std::string_view host = server.substr(scheme.size());
  host = host.substr(0, host.find_first_of(":/"));
  if (host.empty())
    return {};
  return {{.host = std::string(host), .certificateFile = std::string(certificateFile)}};
}

host::WindowDefinition mainWindow() {
  return {
      .label = std::string(MAIN_WINDOW),
      .title = std::string(WINDOW_TITLE),
      .width = 460,
      .height = 780,
      .minWidth = 380,
      .minHeight = 600,
      .backgroundColor = "#0E1426",
      .url = "app://main/index.html",
  };
}

host::AppConfig appConfig(const std::filesystem::path& appDataDir,
                          const std::filesystem::path& cacheDir) {
  return {
      .identity = {.applicationId = std::string(BUNDLE_ID),
                   .productName = std::string(PRODUCT_NAME),
                   .automationName = std::string(EXECUTABLE_NAME),
                   .displayName = std::string(DISPLAY_NAME),
                   .rightToLeft = true,
                   .versionMajor = VERSION_MAJOR,
                   .versionMinor = VERSION_MINOR,
                   .versionMicro = VERSION_MICRO},
      .window = mainWindow(),
      .assets = embeddedAssets(),
      .contentSecurityPolicy = contentSecurityPolicy(recitationServerBase()),
      .localFileRoot = appDataDir / "recitations",
      .webDataDir = appDataDir / "webview",
      .webCacheDir = cacheDir / "webview",
      .allowedCertificates =
          allowedCertificates(recitationServerBase(), recitationWebCertificate()),
  };
}

} // namespace noorvia::config
