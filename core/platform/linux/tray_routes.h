#pragma once
// The parts of the tray icon (tray.h), one per route: the GTK popup menu, the XEmbed status
// icon, the StatusNotifierItem on the session bus and the D-Bus export of its menu. Each holds
// what it owns; Tray::Impl (tray.cpp) decides which route shows. Main thread only.
#include <gtk/gtk.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/tray.h"
#include "platform/linux/app_icon_pixbufs.h"
#include "platform/linux/gobject_ptr.h"

namespace noorvia::host {

// What every route reads: the options the tray was made with, the decoded icon and the tooltip.
struct TrayState {
  TrayOptions options;
  std::vector<PixbufPtr> pixbufs; // smallest first, never empty
  std::string tooltip;

  void chooseEntry(const std::string& id) const;
  void leftClick() const;
};

// The menu as a GTK popup: shown from the XEmbed icon and for the item's ContextMenu call.
class TrayPopupMenu {
public:
  explicit TrayPopupMenu(const TrayState& state);
  ~TrayPopupMenu();
  TrayPopupMenu(const TrayPopupMenu&) = delete;
  TrayPopupMenu& operator=(const TrayPopupMenu&) = delete;

  // At the pointer, or under `anchor` when the XEmbed icon shows.
  void popup(GtkStatusIcon* anchor, guint button, guint32 time);
  void showEntry(std::string_view entryId, bool shown);

private:
  const TrayState& state_;
  GObjectPtr<GtkWidget> menu_;
  std::map<std::string, GtkWidget*, std::less<>> items_; // the menu keeps them alive
};

// The XEmbed route: a GtkStatusIcon, made when the route is first taken.
class TrayStatusIcon {
public:
  TrayStatusIcon(const TrayState& state, TrayPopupMenu& menu);
  ~TrayStatusIcon();
  TrayStatusIcon(const TrayStatusIcon&) = delete;
  TrayStatusIcon& operator=(const TrayStatusIcon&) = delete;

  void setVisible(bool visible);
  void setTooltip(const std::string& text);
  bool embedded() const;
  GtkStatusIcon* icon() const { return icon_.get(); }

private:
  const TrayState& state_;
  TrayPopupMenu& menu_;
  GObjectPtr<GtkStatusIcon> icon_;
};

// The item's menu, exported with libdbusmenu at TRAY_MENU_PATH.
class TrayMenuExport {
public:
  TrayMenuExport(const TrayState& state, GtkTextDirection direction);
  void showEntry(std::string_view entryId, bool shown);

private:
  const TrayState& state_;
  GObjectPtr<DbusmenuServer> server_;
  std::map<std::string, DbusmenuMenuitem*, std::less<>> items_; // the server's root keeps them
};

inline constexpr const char* TRAY_MENU_PATH = "/MenuBar";

// The StatusNotifierItem: exported on the session bus, registered with the watcher whenever one
// runs. `onRoute` hears StatusNotifier once a watcher took the item and XEmbed when none will.
class TrayStatusItem {
public:
  using RouteChange = std::function<void(TrayRoute)>;
  TrayStatusItem(const TrayState& state, std::function<void()> onContextMenu, RouteChange onRoute);
  ~TrayStatusItem();
  TrayStatusItem(const TrayStatusItem&) = delete;
  TrayStatusItem& operator=(const TrayStatusItem&) = delete;

  // Exports the item's object; false without a session bus or when it cannot be exported.
  bool exportObject();
  // Takes the item's bus name and watches for a watcher to register with.
  void announce();
  // Tells the host to read the tooltip again.
  void tooltipChanged();

private:
  GVariant* property(std::string_view name) const;
  void methodCall(std::string_view method, GDBusMethodInvocation* invocation);
  void registerWithWatcher();
  // The item's own name and a watcher are both needed on the bus: when one comes, the item
  // registers; when either goes, the icon falls back to the XEmbed tray.
  void busPresence(bool& present, bool now);

  const TrayState& state_;
  std::function<void()> onContextMenu_;
  RouteChange onRoute_;
  GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};
  GObjectPtr<GDBusConnection> bus_;
  std::string busName_;
  guint registrationId_ = 0;
  guint ownerId_ = 0;
  guint watchId_ = 0;
  bool nameOwned_ = false;
  bool watcherPresent_ = false;
};

} // namespace noorvia::host
