#pragma once
// Decoded forms of the application icon for the GTK side of the host.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <vector>

namespace noorvia::host {

struct PixbufUnref {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// One pixbuf per embedded size, smallest first; images that fail to decode are left out.
std::vector<PixbufPtr> appIconPixbufs();

} // namespace noorvia::host
