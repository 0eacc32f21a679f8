/*
 * Decides whether a manifest offers a newer version and fetches the package it names. The check
 * yields an Update that carries the manifest along, and the download takes its address, size and
 * signature from there. Errors from the parsing, fetching and verifying steps are passed on as
 * text.
 */
#include "updater/updater.h"

#include "updater/minisign.h"
#include "updater/semver.h"

namespace noorvia::updater {

Json updateToJson(const Update& update) {
  const Manifest& m = update.manifest;
  // An absent date or note becomes JSON null, so the keys are present in either case.
  return Json{{"version", m.version},
              {"currentVersion", update.currentVersion},
              {"date", m.pubDate ? Json(*m.pubDate) : Json()},
              {"body", m.notes ? Json(*m.notes) : Json()},
              {"rawJson", m.raw}};
}

std::expected<std::optional<Update>, std::string>
checkForUpdate(const UpdaterSettings& settings, const std::atomic<bool>& quitting) {
  // Parsed before the fetch, so an unreadable running version fails without network use.
  auto running = parseSemVer(settings.currentVersion);
  if (!running)
    return std::unexpected("running version: " + running.error());
  auto text = fetchText(settings.endpoint, settings.http, quitting);
  if (!text)
    return std::unexpected(text.error());
  auto manifest = parseManifest(*text, settings.platform);
  if (!manifest)
    return std::unexpected(manifest.error());
  auto offered = parseSemVer(manifest->version); // checked by parseManifest
  // Running 1.4.0 and offered 1.4.0-rc.1 gives no update; the reverse does.
  if (compare(*offered, *running) <= 0)
    return std::nullopt;
  return Update{.currentVersion = settings.currentVersion, .manifest = std::move(*manifest)};
}

std::expected<void, std::string> downloadVerified(const Update& update,
                                                  const UpdaterSettings& settings,
                                                  const std::filesystem::path& target,
                                                  const DownloadProgress& progress,
                                                  const std::atomic<bool>& quitting) {
  // A key or signature that does not read fails before anything is fetched.
  auto key = parsePublicKey(settings.publicKey);
  if (!key)
    return std::unexpected(key.error());
  auto signature = parseSignature(update.manifest.signature);
  if (!signature)
    return std::unexpected(signature.error());
  // verifyFile makes the same test, but only after the download; here it saves fetching a package
  // that would be refused.
  if (!signature->prehashed)
    return std::unexpected(std::string(LEGACY_SIGNATURE_REFUSED));
  if (auto done = downloadToFile(update.manifest.url, settings.http, target, update.manifest.size,
                                 progress, quitting);
      !done)
    return std::unexpected(done.error());
  // Verification reads the file back from disk, so it covers the bytes as stored. A failure leaves
  // `target` in place.
  return verifyFile(*key, *signature, target);
}

} // namespace noorvia::updater
