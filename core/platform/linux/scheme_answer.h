#pragma once
// A response of one of the program's URL schemes, built on a worker thread: status, headers
// and the body as a stream. Holds no GTK or WebKit type. Any thread.
#include <gio/gio.h>

#include <map>
#include <memory>
#include <string>

#include "host/assets.h"
#include "platform/linux/gobject_ptr.h"

namespace noorvia::host {

using StreamPtr = GObjectPtr<GInputStream>;

struct SchemeAnswer {
  int status = 200;
  std::string contentType;
  std::map<std::string, std::string> headers; // Content-Type among them
  StreamPtr body;
  gint64 length = 0; // of the body
};

// An answer whose body is already in memory.
SchemeAnswer answerFromMemory(AssetResponse response);

} // namespace noorvia::host
