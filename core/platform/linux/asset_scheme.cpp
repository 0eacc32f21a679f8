/*
 * Answers "app" requests from the program's asset table. The handler copies what it needs out of
 * the request, and a worker looks up the path, fits JPEG images if the URI asks for it and replies
 * from memory.
 */
#include "platform/linux/asset_scheme.h"

#include <string>
#include <string_view>

#include "host/image_fit.h"
#include "platform/linux/scheme_response.h"

namespace noorvia::host {
namespace {

void onAssetRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& source = *static_cast<const AssetSchemeSource*>(data);
  // Only a view of the request's string, so it is used up here and the worker gets its own copy of
  // the path.
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // The table is static data; the worker gets copies of the rest, which the program owns.
  const AssetTable assets = uri.starts_with(source.pagePrefix) ? source.assets : AssetTable{};
  answerFromWorker(request,
                   [assets, path = std::string(webkit_uri_scheme_request_get_path(request)),
                    policy = source.contentSecurityPolicy, fit = fitFromUri(uri)] {
                     AssetResponse response = respondAsset(assets, path, policy);
                     // Error replies and other image types pass unchanged, and so does a JPEG for
                     // which fitJpeg() gives no result.
                     if (fit && response.status == 200 && response.contentType == "image/jpeg") {
                       if (auto fitted = fitJpeg(response.body, *fit))
                         response.body = std::move(*fitted);
                     }
                     return answerFromMemory(std::move(response));
                   });
}

} // namespace

void registerAssetScheme(WebKitWebContext* context, const AssetSchemeSource& source) {
  // WebKit keeps this bare pointer and no destroy function is given, so the source stays the
  // caller's.
  webkit_web_context_register_uri_scheme(context, "app", onAssetRequest,
                                         const_cast<AssetSchemeSource*>(&source), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

} // namespace noorvia::host
