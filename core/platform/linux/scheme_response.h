#pragma once
// Answers a request of one of the program's URL schemes. WebKit delivers the requests on the
// main thread and wants them finished there; the work in between runs on a worker, so a slow
// disk or a large entry never holds up the window.
#include <webkit2/webkit2.h>

#include <functional>

#include "platform/linux/scheme_answer.h"

namespace noorvia::host {

// Runs `work` on a worker thread, then answers `request` with its result on the main thread.
// Main thread only; `work` must not touch GTK or WebKit.
void answerFromWorker(WebKitURISchemeRequest* request, std::function<SchemeAnswer()> work);

} // namespace noorvia::host
