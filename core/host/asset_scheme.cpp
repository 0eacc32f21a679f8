/*
 * Serves the web view's "app" scheme: registration hands WebKit a callback and the source it
 * reads, and each request is answered from that source's assets.
 */
#include "host/asset_scheme.h"

#include <string_view>

#include "host/scheme_response.h"

namespace noorvia::host {
namespace {

void onAssetRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& source = *static_cast<const AssetSchemeSource*>(data);
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  // Another origin gets an empty table, so even a path that exists under the page's prefix is
  // answered 404.
  const bool ownOrigin = uri.starts_with(source.pagePrefix);
  finishSchemeRequest(request, respondAsset(ownOrigin ? source.assets : AssetTable{},
                                            webkit_uri_scheme_request_get_path(request),
                                            source.contentSecurityPolicy));
}

} // namespace

void registerAssetScheme(WebKitWebContext* context, const AssetSchemeSource& source) {
  // WebKit keeps only the address, with no destroy callback, so `source` must outlive the scheme's
  // use.
  webkit_web_context_register_uri_scheme(context, "app", onAssetRequest,
                                         const_cast<AssetSchemeSource*>(&source), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

} // namespace noorvia::host
