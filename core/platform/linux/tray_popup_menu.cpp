// The tray's menu as a GTK popup, for the XEmbed icon's clicks and the item's ContextMenu call.
#include "platform/linux/tray_routes.h"

namespace noorvia::host {

// Both menus, the popup and the exported one, end up here with the chosen id; without a callback
// the choice is dropped.
void TrayState::chooseEntry(const std::string& id) const {
  if (options.onMenuEntry)
    options.onMenuEntry(id);
}

void TrayState::leftClick() const {
  if (options.onLeftClick)
    options.onLeftClick();
}

// A new GTK widget starts with a floating reference; sinking it makes menu_ the owner of a real
// one.
TrayPopupMenu::TrayPopupMenu(const TrayState& state)
    : state_(state), menu_(GTK_WIDGET(g_object_ref_sink(gtk_menu_new()))) {
  for (const TrayMenuEntry& entry : state.options.menu) {
    GtkWidget* item = entry.id.empty() ? gtk_separator_menu_item_new()
                                       : gtk_menu_item_new_with_label(entry.label.c_str());
    if (!entry.id.empty()) {
      // The id is copied into the item, so the handler does not depend on the entry it was built
      // from.
      g_object_set_data_full(G_OBJECT(item), "tray-entry-id", g_strdup(entry.id.c_str()), g_free);
      g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* item, gpointer self) {
                         auto* id = static_cast<const char*>(
                             g_object_get_data(G_OBJECT(item), "tray-entry-id"));
                         static_cast<TrayPopupMenu*>(self)->state_.chooseEntry(id);
                       }),
                       this);
      items_[entry.id] = item;
    }
    // GTK 3 widgets start hidden, so entries that should show need this call as much as the hidden
    // ones.
    gtk_widget_set_visible(item, entry.shown);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), item);
  }
}

// Destroying takes the menu and its items down even if GTK still holds a reference to it; menu_
// then gives up its own.
TrayPopupMenu::~TrayPopupMenu() {
  gtk_widget_destroy(menu_.get());
}

// The anchor doubles as user data for gtk_status_icon_position_menu, which expects the icon there.
// Without an anchor there is no position function and GTK opens the menu at the pointer.
void TrayPopupMenu::popup(GtkStatusIcon* anchor, guint button, guint32 time) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_menu_popup(GTK_MENU(menu_.get()), nullptr, nullptr,
                 anchor ? gtk_status_icon_position_menu : nullptr, anchor, button, time);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void TrayPopupMenu::showEntry(std::string_view entryId, bool shown) {
  if (auto item = items_.find(entryId); item != items_.end())
    gtk_widget_set_visible(item->second, shown);
}

} // namespace noorvia::host
