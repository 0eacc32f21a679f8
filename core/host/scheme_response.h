#pragma once
// Answers a request of one of the program's URL schemes. Main thread only, as WebKit
// delivers scheme requests there.
#include <webkit2/webkit2.h>

#include "host/assets.h"

namespace noorvia::host {

// Answers with `response`'s status, headers (Content-Type among them) and in-memory body.
void finishSchemeRequest(WebKitURISchemeRequest* request, AssetResponse response);

} // namespace noorvia::host
