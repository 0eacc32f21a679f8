#pragma once
// Decoded forms of the application icon for the GTK side of the host.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

#include "host/app_icon.h"
#include "platform/linux/gobject_ptr.h"

namespace noorvia::host {

using PixbufPtr = GObjectPtr<GdkPixbuf>;

// One pixbuf per size of `icon`, smallest first; images that fail to decode are left out.
std::vector<PixbufPtr> appIconPixbufs(AppIcon icon);

} // namespace noorvia::host
