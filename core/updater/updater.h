#pragma once
// The update check and the verified download, the portable half of the updater facility.
// Installing what was downloaded is the install tree's swap (update_install.h).
#include <atomic>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "common/json_text.h"
#include "updater/http_fetch.h"
#include "updater/manifest.h"

namespace noorvia::updater {

struct UpdaterSettings {
  std::string endpoint;       // address of the manifest
  std::string publicKey;      // minisign public key, file text or Base64 of it
  std::string currentVersion; // what runs now
  std::string platform = std::string(currentPlatform());
  HttpSettings http;
};

struct Update {
  std::string currentVersion;
  Manifest manifest;
};

// The object the page receives: version, currentVersion, date, body, rawJson.
Json updateToJson(const Update& update);

// An update when the manifest offers a version newer than the running one; none for the same
// or an older one. Network failures and manifests that do not read are errors.
std::expected<std::optional<Update>, std::string> checkForUpdate(const UpdaterSettings& settings,
                                                                 const std::atomic<bool>& quitting);

// Downloads the update's package to `target` (which must not exist) and verifies its signature
// with the settings' key. Succeeds only for a package that verified; the caller removes
// `target` on error.
std::expected<void, std::string> downloadVerified(const Update& update,
                                                  const UpdaterSettings& settings,
                                                  const std::filesystem::path& target,
                                                  const DownloadProgress& progress,
                                                  const std::atomic<bool>& quitting);

} // namespace noorvia::updater
