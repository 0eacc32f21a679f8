#pragma once
// Decoded forms of the application icon for the GTK side of the host.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <vector>

#include "host/app_icon.h"

namespace noorvia::host {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// One pixbuf per size of `icon`, smallest first; images that fail to decode are left out.
std::vector<PixbufPtr> appIconPixbufs(AppIcon icon);

} // namespace noorvia::host
