/*
 * Decodes the PNG images of the application icon into pixbufs and installs them as the default
 * icon list of GTK windows.
 */
#include "host/app_icon.h"

#include <gtk/gtk.h>

#include "platform/linux/app_icon_pixbufs.h"

namespace noorvia::host {

std::vector<PixbufPtr> appIconPixbufs(AppIcon icon) {
  std::vector<PixbufPtr> pixbufs;
  for (const AppIconImage& image : icon) {
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader)
      continue;
    bool ok = gdk_pixbuf_loader_write(loader.get(), image.png.data(), image.png.size(), nullptr) &&
              gdk_pixbuf_loader_close(loader.get(), nullptr);
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    // The loader owns this pixbuf and drops it when it goes out of scope, so the vector takes a
    // reference of its own.
    if (pixbuf)
      pixbufs.emplace_back(GDK_PIXBUF(g_object_ref(pixbuf)));
  }
  return pixbufs;
}

bool installDefaultWindowIcon(AppIcon icon) {
  std::vector<PixbufPtr> pixbufs = appIconPixbufs(icon);
  // GTK's current default stays untouched when nothing decoded.
  if (pixbufs.empty())
    return false;
  GList* list = nullptr;
  for (const PixbufPtr& p : pixbufs)
    list = g_list_append(list, p.get());
  gtk_window_set_default_icon_list(list); // takes its own references
  g_list_free(list);
  return true;
}

} // namespace noorvia::host
