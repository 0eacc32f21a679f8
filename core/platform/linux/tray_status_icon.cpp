// The tray's XEmbed route: a GtkStatusIcon, for trays without a StatusNotifierWatcher.
#include "platform/linux/tray_routes.h"

namespace noorvia::host {

// GTK 3 marks GtkStatusIcon as deprecated; the warnings stay off down to the matching end at the
// bottom.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

TrayStatusIcon::TrayStatusIcon(const TrayState& state, TrayPopupMenu& menu)
    : state_(state), menu_(menu),
      icon_(gtk_status_icon_new_from_pixbuf(state.pixbufs.back().get())) {
  // The icon starts with the largest image, until the tray reports the size of its slot.
  gtk_status_icon_set_name(icon_.get(), state.options.appId.c_str());
  gtk_status_icon_set_title(icon_.get(), state.options.title.c_str());
  gtk_status_icon_set_tooltip_text(icon_.get(), state.tooltip.c_str());
  g_signal_connect(icon_.get(), "size-changed",
                   G_CALLBACK(+[](GtkStatusIcon* icon, gint size, gpointer self) -> gboolean {
                     // The smallest image that still fills the slot keeps the mark sharp.
                     auto& images = static_cast<TrayStatusIcon*>(self)->state_.pixbufs;
                     // The largest image is the fallback, and the search relies on the
                     // smallest-first order. With widths 16, 24 and 48, a slot of 22 takes 24,
                     // while a slot of 64 finds none wide enough and keeps 48.
                     GdkPixbuf* chosen = images.back().get();
                     for (const PixbufPtr& p : images)
                       if (gdk_pixbuf_get_width(p.get()) >= size) {
                         chosen = p.get();
                         break;
                       }
                     gtk_status_icon_set_from_pixbuf(icon, chosen);
                     // FALSE leaves it to GTK to scale the chosen image to the slot.
                     return FALSE;
                   }),
                   this);
  g_signal_connect(
      icon_.get(), "button-release-event",
      G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer self) -> gboolean {
        // Other buttons and event types pass on to GTK's own handling.
        if (event->type != GDK_BUTTON_RELEASE || event->button != GDK_BUTTON_PRIMARY)
          return FALSE;
        static_cast<TrayStatusIcon*>(self)->state_.leftClick();
        return TRUE;
      }),
      this);
  g_signal_connect(icon_.get(), "popup-menu",
                   G_CALLBACK(+[](GtkStatusIcon* icon, guint button, guint time, gpointer self) {
                     // The clicked icon is passed as the anchor, so the menu opens at it and not
                     // at the pointer.
                     static_cast<TrayStatusIcon*>(self)->menu_.popup(icon, button, time);
                   }),
                   this);
}

// Hiding takes the icon out of the tray at once, even if another reference keeps the object alive
// a little longer.
TrayStatusIcon::~TrayStatusIcon() {
  gtk_status_icon_set_visible(icon_.get(), FALSE);
}

void TrayStatusIcon::setVisible(bool visible) {
  gtk_status_icon_set_visible(icon_.get(), visible);
}

void TrayStatusIcon::setTooltip(const std::string& text) {
  gtk_status_icon_set_tooltip_text(icon_.get(), text.c_str());
}

// A visible icon may still have no tray to sit in; this is true once one has taken it, which is
// why Tray::shown() asks here.
bool TrayStatusIcon::embedded() const {
  return gtk_status_icon_is_embedded(icon_.get());
}

G_GNUC_END_IGNORE_DEPRECATIONS

} // namespace noorvia::host
