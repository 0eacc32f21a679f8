// The tray's StatusNotifierItem route: the item's object on the session bus, its bus name, and
// its registration with the StatusNotifierWatcher whenever one runs.
#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "platform/linux/tray_routes.h"

namespace noorvia::host {
namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
// Serves as both the bus name and the interface name in the registration call.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

// GDBus checks incoming calls against this description, so methodCall() and property() see just
// what is declared here. A new method or property needs an entry in the XML as well as a branch in
// the code.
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
    // Source rows lie `stride` bytes apart and may end in padding, so a pixel is found through
    // stride and channels. The target is packed at 4 bytes a pixel.
    const int w = gdk_pixbuf_get_width(p.get()), h = gdk_pixbuf_get_height(p.get());
    const int channels = gdk_pixbuf_get_n_channels(p.get()),
              stride = gdk_pixbuf_get_rowstride(p.get());
    const guchar* pixels = gdk_pixbuf_read_pixels(p.get());
    // Allocated with g_malloc because the variant below releases it with g_free.
    auto* argb = static_cast<guchar*>(g_malloc(static_cast<gsize>(w) * h * 4));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const guchar* src = pixels + static_cast<std::ptrdiff_t>(y) * stride +
                            static_cast<std::ptrdiff_t>(x) * channels;
        guchar* dst = argb + (static_cast<gsize>(y) * w + x) * 4;
        // A pixbuf stores red, green, blue and perhaps alpha, so alpha moves to the front: 10 20
        // 30 80 becomes 80 10 20 30. Without an alpha channel the pixel is made opaque.
        dst[0] = channels == 4 ? src[3] : 0xff;
        dst[1] = src[0];
        dst[2] = src[1];
        dst[3] = src[2];
      }
    }
    // The variant takes over the buffer and frees it when it goes, so it must not be freed here.
    // TRUE vouches that the bytes are in normal form, which holds for any byte array.
    GVariant* bytes = g_variant_new_from_data(G_VARIANT_TYPE("ay"), argb,
                                              static_cast<gsize>(w) * h * 4, TRUE, g_free, argb);
    // The @ inserts the finished variant as it is and takes over its floating reference.
    g_variant_builder_add(&list, "(ii@ay)", w, h, bytes);
  }
  return g_variant_builder_end(&list);
}

// Keeps the bus names apart when one process makes several items, or makes one again.
std::atomic<int> itemCounter{0};

// The text goes into the title place of the tuple, with the other fields left empty. The empty
// array needs its element type spelled out, as it has no child to take it from.
GVariant* tooltipVariant(const std::string& tooltip) {
  return g_variant_new("(s@a(iiay)ss)", "",
                       g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), tooltip.c_str(),
                       "");
}

} // namespace

// Stores its arguments and touches no bus yet. exportObject() must come next and return true
// before announce(), which uses the connection it opened.
TrayStatusItem::TrayStatusItem(const TrayState& state, std::function<void()> onContextMenu,
                               RouteChange onRoute)
    : state_(state), onContextMenu_(std::move(onContextMenu)), onRoute_(std::move(onRoute)) {}

TrayStatusItem::~TrayStatusItem() {
  // A registration call may still be under way. Its callback runs later with a dangling `self`,
  // and the cancelled error is what tells it to leave that pointer alone.
  g_cancellable_cancel(cancellable_.get());
  if (watchId_)
    g_bus_unwatch_name(watchId_);
  if (ownerId_)
    g_bus_unown_name(ownerId_);
  // An id of 0 means the step was never taken, so an item whose export failed can be destroyed
  // too.
  if (registrationId_)
    g_dbus_connection_unregister_object(bus_.get(), registrationId_);
}

// The values are built afresh from state_ at each read, so a changed tooltip needs no copy here.
// They are returned floating, and GDBus takes them over.
GVariant* TrayStatusItem::property(std::string_view n) const {
  if (n == "Category")
    return g_variant_new_string("ApplicationStatus");
  if (n == "Id")
    return g_variant_new_string(state_.options.appId.c_str());
  if (n == "Title")
    return g_variant_new_string(state_.options.title.c_str());
  if (n == "Status")
    return g_variant_new_string("Active");
  if (n == "WindowId")
    return g_variant_new_int32(0);
  if (n == "IconName")
    return g_variant_new_string("");
  if (n == "IconPixmap")
    return pixmapVariant(state_.pixbufs);
  // False tells the host that the item handles Activate itself and is more than a menu.
  if (n == "ItemIsMenu")
    return g_variant_new_boolean(FALSE);
  if (n == "Menu")
    return g_variant_new_object_path(TRAY_MENU_PATH);
  if (n == "ToolTip")
    return tooltipVariant(state_.tooltip);
  // The caller turns null into an unknown-property error.
  return nullptr;
}

// Each invocation must be answered exactly once: either by the error, which returns early, or by
// the empty reply at the end. SecondaryActivate and Scroll are accepted and do nothing. The
// pointer position that comes with a call is not used.
void TrayStatusItem::methodCall(std::string_view m, GDBusMethodInvocation* invocation) {
  if (m == "Activate") {
    state_.leftClick();
  } else if (m == "ContextMenu") {
    onContextMenu_();
  } else if (m != "SecondaryActivate" && m != "Scroll") {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.UnknownMethod", std::string(m).c_str());
    return;
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

bool TrayStatusItem::exportObject() {
  // Blocks until the bus answers, because Tray::create() picks the route from the result straight
  // away.
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus_)
    return false;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  // C callbacks cannot capture, so the object travels as user data. The null entry is the property
  // setter, not needed since the XML declares the properties as read-only.
  static const GDBusInterfaceVTable vtable = {
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
         GDBusMethodInvocation* invocation,
         gpointer self) { static_cast<TrayStatusItem*>(self)->methodCall(method, invocation); },
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
         GError** error, gpointer self) -> GVariant* {
        GVariant* value = static_cast<TrayStatusItem*>(self)->property(name);
        // GDBus requires an error to be set whenever the getter returns null.
        if (!value)
          g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
        return value;
      },
      nullptr,
      {}};
  registrationId_ = g_dbus_connection_register_object(bus_.get(), kItemPath, node->interfaces[0],
                                                      &vtable, this, nullptr, nullptr);
  // The registration holds its own reference to the interface description, so the parsed node can
  // go.
  g_dbus_node_info_unref(node);
  return registrationId_ != 0;
}

// Called when either condition becomes true. The first call finds the other one missing and
// returns; the second one registers.
void TrayStatusItem::registerWithWatcher() {
  if (!nameOwned_ || !watcherPresent_)
    return;
  // Asynchronous, with a limit of 5000 ms, so a slow watcher does not hold up the main thread.
  // Running into the limit counts as a refusal.
  g_dbus_connection_call(
      bus_.get(), kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
      g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
      cancellable_.get(),
      [](GObject* source, GAsyncResult* result, gpointer self) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // This check must come before `self` is touched: cancelling happens in the destructor, so
        // the object is gone by now.
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
          g_error_free(error);
          return;
        }
        // The watcher may have left while the call was under way. busPresence() has then already
        // chosen XEmbed, and the watcherPresent_ check below keeps a late reply from overturning
        // that.
        auto* item = static_cast<TrayStatusItem*>(self);
        // After this, `reply` serves below merely as a sign of success; what it pointed to is not
        // read again.
        if (reply)
          g_variant_unref(reply);
        if (error)
          g_error_free(error);
        // A watcher that refuses the item leaves the icon to the XEmbed tray.
        if (item->watcherPresent_)
          item->onRoute_(reply ? TrayRoute::StatusNotifier : TrayRoute::XEmbed);
      },
      this);
}

void TrayStatusItem::announce() {
  // The first item of process 4321 becomes "org.kde.StatusNotifierItem-4321-1".
  busName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" +
             std::to_string(++itemCounter);
  // Without queueing, a name that is already taken is reported as lost instead of leaving the item
  // waiting for it. Losing the connection ends in the same handler.
  ownerId_ = g_bus_own_name_on_connection(
      bus_.get(), busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
      [](GDBusConnection*, const gchar*, gpointer self) {
        auto* item = static_cast<TrayStatusItem*>(self);
        item->busPresence(item->nameOwned_, true);
      },
      [](GDBusConnection*, const gchar*, gpointer self) {
        auto* item = static_cast<TrayStatusItem*>(self);
        item->busPresence(item->nameOwned_, false);
      },
      this, nullptr);
  // GDBus reports the current state soon after the watch begins. With no watcher running, the
  // second handler therefore moves the route from Pending to XEmbed.
  watchId_ = g_bus_watch_name_on_connection(
      bus_.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        auto* item = static_cast<TrayStatusItem*>(self);
        item->busPresence(item->watcherPresent_, true);
      },
      [](GDBusConnection*, const gchar*, gpointer self) {
        auto* item = static_cast<TrayStatusItem*>(self);
        item->busPresence(item->watcherPresent_, false);
      },
      this, nullptr);
}

// `present` refers to nameOwned_ or watcherPresent_, and must be set first because
// registerWithWatcher() reads both. When a watcher restarts, its leaving brings up the XEmbed icon
// and its return registers the item again.
void TrayStatusItem::busPresence(bool& present, bool now) {
  present = now;
  if (now)
    registerWithWatcher();
  else
    onRoute_(TrayRoute::XEmbed);
}

void TrayStatusItem::tooltipChanged() {
  // The signal carries no text. Hosts answer it by reading ToolTip through property(), so
  // state_.tooltip must be changed beforehand, as Tray::setTooltip() does. The null destination
  // sends it to every listener.
  if (registrationId_)
    g_dbus_connection_emit_signal(bus_.get(), nullptr, kItemPath, kItemInterface, "NewToolTip",
                                  nullptr, nullptr);
}

} // namespace noorvia::host
