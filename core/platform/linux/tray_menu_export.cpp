// The tray's menu on the session bus, for hosts that show a StatusNotifierItem's menu.
#include "platform/linux/tray_routes.h"

namespace noorvia::host {

// Builds the whole tree under a root item and hands it to the server last, so a host never reads a
// half-filled menu.
TrayMenuExport::TrayMenuExport(const TrayState& state, GtkTextDirection direction) : state_(state) {
  GObjectPtr<DbusmenuMenuitem> root(dbusmenu_menuitem_new());
  for (const TrayMenuEntry& entry : state.options.menu) {
    GObjectPtr<DbusmenuMenuitem> item(dbusmenu_menuitem_new());
    // An empty id marks a separator. It gets no handler and no place in items_, so showEntry()
    // cannot reach it.
    if (entry.id.empty()) {
      dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TYPE, "separator");
    } else {
      dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
      // The item owns this copy of the id and frees it with itself, so the handler below needs
      // nothing but the item and `self`.
      g_object_set_data_full(G_OBJECT(item.get()), "tray-entry-id", g_strdup(entry.id.c_str()),
                             g_free);
      g_signal_connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                       G_CALLBACK(+[](DbusmenuMenuitem* item, guint, gpointer self) {
                         auto* id = static_cast<const char*>(
                             g_object_get_data(G_OBJECT(item), "tray-entry-id"));
                         static_cast<TrayMenuExport*>(self)->state_.chooseEntry(id);
                       }),
                       this);
      items_[entry.id] = item.get(); // the root keeps it alive
    }
    dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_VISIBLE, entry.shown);
    dbusmenu_menuitem_child_append(root.get(), item.get());
  }
  // The same path is what TrayStatusItem answers for its "Menu" property; the two must agree or a
  // host finds no menu.
  server_.reset(dbusmenu_server_new(TRAY_MENU_PATH));
  dbusmenu_server_set_text_direction(server_.get(), direction == GTK_TEXT_DIR_RTL
                                                        ? DBUSMENU_TEXT_DIRECTION_RTL
                                                        : DBUSMENU_TEXT_DIRECTION_LTR);
  // The server takes its own reference, which keeps the tree alive after the local `root` goes out
  // of scope.
  dbusmenu_server_set_root(server_.get(), root.get());
}

// An unknown id changes nothing. The map's std::less<> allows the lookup by string_view without
// building a string.
void TrayMenuExport::showEntry(std::string_view entryId, bool shown) {
  if (auto item = items_.find(entryId); item != items_.end())
    dbusmenu_menuitem_property_set_bool(item->second, DBUSMENU_MENUITEM_PROP_VISIBLE, shown);
}

} // namespace noorvia::host
