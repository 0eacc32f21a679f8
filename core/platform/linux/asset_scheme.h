#pragma once
// The application origin (app://main/): the interface build compiled into the executable.
#include <webkit2/webkit2.h>

#include <string>

#include "host/assets.h"

namespace noorvia::host {

struct AssetSchemeSource {
  AssetTable assets;
  std::string pagePrefix;            // "app://main/": other hosts of the scheme get nothing
  std::string contentSecurityPolicy; // on the HTML documents
};

// Registers the "app" scheme on `context`. `source` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetSchemeSource& source);

} // namespace noorvia::host
