#include "host/tray.h"

#include <gtk/gtk.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <utility>

#include "platform/linux/app_icon_pixbufs.h"

namespace noorvia::host {
namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// ARGB32 in network byte order, as the item protocol wants its pixmaps.
GVariant* pixmapVariant(const std::vector<PixbufPtr>& pixbufs) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(iiay)"));
  for (const PixbufPtr& p : pixbufs) {
    const int w = gdk_pixbuf_get_width(p.get()), h = gdk_pixbuf_get_height(p.get());
    const int channels = gdk_pixbuf_get_n_channels(p.get()),
              stride = gdk_pixbuf_get_rowstride(p.get());
    const guchar* pixels = gdk_pixbuf_read_pixels(p.get());
    auto* argb = static_cast<guchar*>(g_malloc(static_cast<gsize>(w) * h * 4));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const guchar* src = pixels + y * stride + x * channels;
        guchar* dst = argb + (static_cast<gsize>(y) * w + x) * 4;
        dst[0] = channels == 4 ? src[3] : 0xff;
        dst[1] = src[0];
        dst[2] = src[1];
        dst[3] = src[2];
      }
    }
    GVariant* bytes = g_variant_new_from_data(G_VARIANT_TYPE("ay"), argb,
                                              static_cast<gsize>(w) * h * 4, TRUE, g_free, argb);
    g_variant_builder_add(&list, "(ii@ay)", w, h, bytes);
  }
  return g_variant_builder_end(&list);
}

std::atomic<int> itemCounter{0};

} // namespace

struct Tray::Impl {
  TrayOptions options;
  std::vector<PixbufPtr> pixbufs;
  std::string tooltip;
  TrayRoute route = TrayRoute::Pending;

  GCancellable* cancellable = g_cancellable_new();
  GDBusConnection* bus = nullptr;
  std::string busName;
  guint registrationId = 0;
  guint ownerId = 0;
  guint watchId = 0;
  bool nameOwned = false;
  bool watcherPresent = false;
  DbusmenuServer* menuServer = nullptr;

  GtkWidget* popupMenu = nullptr;
  // The entries of both menus, by id, for showEntry.
  std::map<std::string, GtkWidget*, std::less<>> popupItems;
  std::map<std::string, DbusmenuMenuitem*, std::less<>> exportedItems;
  GtkStatusIcon* statusIcon = nullptr;

  ~Impl() {
    g_cancellable_cancel(cancellable);
    if (watchId)
      g_bus_unwatch_name(watchId);
    if (ownerId)
      g_bus_unown_name(ownerId);
    if (registrationId)
      g_dbus_connection_unregister_object(bus, registrationId);
    if (menuServer)
      g_object_unref(menuServer);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (statusIcon) {
      gtk_status_icon_set_visible(statusIcon, FALSE);
      g_object_unref(statusIcon);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (popupMenu)
      gtk_widget_destroy(popupMenu);
    if (bus)
      g_object_unref(bus);
    g_object_unref(cancellable);
  }

  void chooseEntry(const std::string& id) {
    if (options.onMenuEntry)
      options.onMenuEntry(id);
  }
  void leftClick() {
    if (options.onLeftClick)
      options.onLeftClick();
  }

  // ---- menu, shared by the GTK popup (XEmbed route, ContextMenu calls) and D-Bus export ----

  void buildPopupMenu() {
    popupMenu = gtk_menu_new();
    g_object_ref_sink(popupMenu);
    for (const TrayMenuEntry& entry : options.menu) {
      GtkWidget* item = entry.id.empty() ? gtk_separator_menu_item_new()
                                         : gtk_menu_item_new_with_label(entry.label.c_str());
      if (!entry.id.empty()) {
        g_object_set_data_full(G_OBJECT(item), "tray-entry-id", g_strdup(entry.id.c_str()), g_free);
        g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* item, gpointer self) {
                           auto* id = static_cast<const char*>(
                               g_object_get_data(G_OBJECT(item), "tray-entry-id"));
                           static_cast<Impl*>(self)->chooseEntry(id);
                         }),
                         this);
        popupItems[entry.id] = item;
      }
      gtk_widget_set_visible(item, entry.shown);
      gtk_menu_shell_append(GTK_MENU_SHELL(popupMenu), item);
    }
  }

  void popupAtPointer(guint button, guint32 time) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_menu_popup(GTK_MENU(popupMenu), nullptr, nullptr,
                   statusIcon && route == TrayRoute::XEmbed ? gtk_status_icon_position_menu
                                                            : nullptr,
                   statusIcon, button, time);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  void exportMenu() {
    DbusmenuMenuitem* root = dbusmenu_menuitem_new();
    for (const TrayMenuEntry& entry : options.menu) {
      DbusmenuMenuitem* item = dbusmenu_menuitem_new();
      if (entry.id.empty()) {
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_TYPE, "separator");
      } else {
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, entry.label.c_str());
        g_object_set_data_full(G_OBJECT(item), "tray-entry-id", g_strdup(entry.id.c_str()), g_free);
        g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                         G_CALLBACK(+[](DbusmenuMenuitem* item, guint, gpointer self) {
                           auto* id = static_cast<const char*>(
                               g_object_get_data(G_OBJECT(item), "tray-entry-id"));
                           static_cast<Impl*>(self)->chooseEntry(id);
                         }),
                         this);
        exportedItems[entry.id] = item; // the root keeps it alive
      }
      dbusmenu_menuitem_property_set_bool(item, DBUSMENU_MENUITEM_PROP_VISIBLE, entry.shown);
      dbusmenu_menuitem_child_append(root, item);
      g_object_unref(item);
    }
    menuServer = dbusmenu_server_new(kMenuPath);
    dbusmenu_server_set_text_direction(menuServer,
                                       gtk_widget_get_default_direction() == GTK_TEXT_DIR_RTL
                                           ? DBUSMENU_TEXT_DIRECTION_RTL
                                           : DBUSMENU_TEXT_DIRECTION_LTR);
    dbusmenu_server_set_root(menuServer, root);
    g_object_unref(root);
  }

  // ---- routes ----

  void setRoute(TrayRoute next) {
    route = next;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (next == TrayRoute::XEmbed && !statusIcon)
      createStatusIcon();
    if (statusIcon)
      gtk_status_icon_set_visible(statusIcon, next == TrayRoute::XEmbed);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  void createStatusIcon() {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    statusIcon = gtk_status_icon_new_from_pixbuf(pixbufs.back().get());
    gtk_status_icon_set_name(statusIcon, options.appId.c_str());
    gtk_status_icon_set_title(statusIcon, options.title.c_str());
    gtk_status_icon_set_tooltip_text(statusIcon, tooltip.c_str());
    g_signal_connect(statusIcon, "size-changed",
                     G_CALLBACK(+[](GtkStatusIcon* icon, gint size, gpointer self) -> gboolean {
                       // The smallest image that still fills the slot keeps the mark sharp.
                       auto& images = static_cast<Impl*>(self)->pixbufs;
                       GdkPixbuf* chosen = images.back().get();
                       for (const PixbufPtr& p : images)
                         if (gdk_pixbuf_get_width(p.get()) >= size) {
                           chosen = p.get();
                           break;
                         }
                       gtk_status_icon_set_from_pixbuf(icon, chosen);
                       return FALSE;
                     }),
                     this);
    g_signal_connect(
        statusIcon, "button-release-event",
        G_CALLBACK(+[](GtkStatusIcon*, GdkEventButton* event, gpointer self) -> gboolean {
          if (event->type != GDK_BUTTON_RELEASE || event->button != GDK_BUTTON_PRIMARY)
            return FALSE;
          static_cast<Impl*>(self)->leftClick();
          return TRUE;
        }),
        this);
    g_signal_connect(statusIcon, "popup-menu",
                     G_CALLBACK(+[](GtkStatusIcon*, guint button, guint time, gpointer self) {
                       static_cast<Impl*>(self)->popupAtPointer(button, time);
                     }),
                     this);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  // ---- StatusNotifierItem ----

  GVariant* tooltipVariant() const {
    return g_variant_new("(s@a(iiay)ss)", "",
                         g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), tooltip.c_str(),
                         "");
  }

  GVariant* property(const char* name) {
    std::string_view n = name;
    if (n == "Category")
      return g_variant_new_string("ApplicationStatus");
    if (n == "Id")
      return g_variant_new_string(options.appId.c_str());
    if (n == "Title")
      return g_variant_new_string(options.title.c_str());
    if (n == "Status")
      return g_variant_new_string("Active");
    if (n == "WindowId")
      return g_variant_new_int32(0);
    if (n == "IconName")
      return g_variant_new_string("");
    if (n == "IconPixmap")
      return pixmapVariant(pixbufs);
    if (n == "ItemIsMenu")
      return g_variant_new_boolean(FALSE);
    if (n == "Menu")
      return g_variant_new_object_path(kMenuPath);
    if (n == "ToolTip")
      return tooltipVariant();
    return nullptr;
  }

  void methodCall(const char* method, GVariant* params, GDBusMethodInvocation* invocation) {
    std::string_view m = method;
    if (m == "Activate") {
      leftClick();
    } else if (m == "ContextMenu") {
      popupAtPointer(0, GDK_CURRENT_TIME);
    } else if (m != "SecondaryActivate" && m != "Scroll") {
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
      return;
    }
    (void)params;
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  bool exportItem() {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
           GVariant* params, GDBusMethodInvocation* invocation,
           gpointer self) { static_cast<Impl*>(self)->methodCall(method, params, invocation); },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
           GError** error, gpointer self) -> GVariant* {
          GVariant* value = static_cast<Impl*>(self)->property(name);
          if (!value)
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
          return value;
        },
        nullptr,
        {}};
    registrationId = g_dbus_connection_register_object(bus, kItemPath, node->interfaces[0], &vtable,
                                                       this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    return registrationId != 0;
  }

  void registerWithWatcher() {
    if (!nameOwned || !watcherPresent)
      return;
    g_dbus_connection_call(
        bus, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
        g_variant_new("(s)", busName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer self) {
          GError* error = nullptr;
          GVariant* reply =
              g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
          if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            return;
          }
          auto* impl = static_cast<Impl*>(self);
          if (reply)
            g_variant_unref(reply);
          if (error)
            g_error_free(error);
          // A watcher that refuses the item leaves the icon to the XEmbed tray.
          if (impl->watcherPresent)
            impl->setRoute(reply ? TrayRoute::StatusNotifier : TrayRoute::XEmbed);
        },
        this);
  }

  void startStatusNotifier() {
    busName = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
              std::to_string(++itemCounter);
    ownerId = g_bus_own_name_on_connection(
        bus, busName.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          auto* impl = static_cast<Impl*>(self);
          impl->nameOwned = true;
          impl->registerWithWatcher();
        },
        [](GDBusConnection*, const gchar*, gpointer self) {
          auto* impl = static_cast<Impl*>(self);
          impl->nameOwned = false;
          impl->setRoute(TrayRoute::XEmbed);
        },
        this, nullptr);
    watchId = g_bus_watch_name_on_connection(
        bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, gpointer self) {
          auto* impl = static_cast<Impl*>(self);
          impl->watcherPresent = true;
          impl->registerWithWatcher();
        },
        [](GDBusConnection*, const gchar*, gpointer self) {
          auto* impl = static_cast<Impl*>(self);
          impl->watcherPresent = false;
          impl->setRoute(TrayRoute::XEmbed);
        },
        this, nullptr);
  }

  void setTooltip(std::string_view text) {
    tooltip = text;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (statusIcon)
      gtk_status_icon_set_tooltip_text(statusIcon, tooltip.c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (registrationId)
      g_dbus_connection_emit_signal(bus, nullptr, kItemPath, kItemInterface, "NewToolTip", nullptr,
                                    nullptr);
  }
};

Tray::Tray(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Tray::~Tray() = default;

std::expected<std::unique_ptr<Tray>, std::string> Tray::create(TrayOptions options) {
  if (options.menu.empty())
    return std::unexpected("tray: empty menu");
  auto impl = std::make_unique<Impl>();
  impl->pixbufs = appIconPixbufs(options.icon);
  if (impl->pixbufs.empty())
    return std::unexpected("tray: the application icon cannot be decoded");
  impl->tooltip = options.tooltip;
  impl->options = std::move(options);
  impl->buildPopupMenu();

  // Without a session bus only the XEmbed tray is left.
  impl->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (impl->bus && impl->exportItem()) {
    impl->exportMenu();
    impl->startStatusNotifier();
  } else {
    impl->setRoute(TrayRoute::XEmbed);
  }
  return std::unique_ptr<Tray>(new Tray(std::move(impl)));
}

const std::string& Tray::id() const {
  return impl_->options.id;
}
void Tray::setTooltip(std::string_view text) {
  impl_->setTooltip(text);
}
void Tray::showEntry(std::string_view entryId, bool shown) {
  if (auto item = impl_->popupItems.find(entryId); item != impl_->popupItems.end())
    gtk_widget_set_visible(item->second, shown);
  if (auto item = impl_->exportedItems.find(entryId); item != impl_->exportedItems.end())
    dbusmenu_menuitem_property_set_bool(item->second, DBUSMENU_MENUITEM_PROP_VISIBLE, shown);
}
bool Tray::shown() const {
  if (impl_->route == TrayRoute::StatusNotifier)
    return true;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return impl_->route == TrayRoute::XEmbed && impl_->statusIcon &&
         gtk_status_icon_is_embedded(impl_->statusIcon);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

} // namespace noorvia::host
