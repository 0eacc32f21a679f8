/*
 * Presents a sound as an MPRIS media player on the session bus, so that desktop controls can stop
 * it. The constructor asks for the bus name; once the bus is there, onBusAcquired() registers both
 * interfaces at one object path, with the State as their user data. Property reads are answered
 * from that State or with constants, and a stopping method calls onStop. The destructor undoes all
 * this before the State goes.
 */
#include "host/media_player.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>

namespace noorvia::host {
namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// Sent as mpris:trackid, so it must remain a valid D-Bus object path.
constexpr const char* kTrackId = "/org/mpris/MediaPlayer2/sound";

// GDBus checks calls against this XML before they reach onMethod() or a property getter. The types
// here must match what the getters return: a property added without a branch of its own falls
// through to a boolean, which is wrong for any type but `b`.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)";

// Parsed once, on the first call, then shared by later ones and never released.
GDBusNodeInfo* introspection() {
  static GDBusNodeInfo* const node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return node;
}

} // namespace

// Its address is the user data of the name request and of both registrations, so it must stay in
// one place until the destructor has undone them.
struct MediaPlayerPresence::State {
  MediaPlayerInfo info;
  std::function<void()> onStop;
  guint ownerId = 0;
  // A reference of its own; while this is null the destructor has nothing to unregister.
  GDBusConnection* bus = nullptr; // once acquired
  // The root interface first, then the player; 0 marks one that is not registered.
  guint registrations[2] = {0, 0};
};

namespace {

using State = MediaPlayerPresence::State;

// The length of 0 allows the null array and still gives a value of type `as`.
GVariant* emptyStrings() {
  return g_variant_new_strv(nullptr, 0);
}

// The value returned is a floating reference, which GDBus consumes, so nothing is released here.
GVariant* rootProperty(const State& s, const gchar* name) {
  if (g_strcmp0(name, "Identity") == 0)
    return g_variant_new_string(s.info.identity.c_str());
  if (g_strcmp0(name, "DesktopEntry") == 0)
    return g_variant_new_string(s.info.desktopEntry.c_str());
  if (g_strcmp0(name, "SupportedUriSchemes") == 0 || g_strcmp0(name, "SupportedMimeTypes") == 0)
    return emptyStrings();
  return g_variant_new_boolean(FALSE); // CanQuit, CanRaise, HasTrackList
}

// The sound counts as playing for as long as the object is registered; no other status is ever
// reported.
GVariant* playerProperty(const State& s, const gchar* name) {
  if (g_strcmp0(name, "PlaybackStatus") == 0)
    return g_variant_new_string("Playing");
  if (g_strcmp0(name, "Metadata") == 0) {
    GVariantBuilder metadata;
    g_variant_builder_init(&metadata, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&metadata, "{sv}", "mpris:trackid", g_variant_new_object_path(kTrackId));
    g_variant_builder_add(&metadata, "{sv}", "xesam:title",
                          g_variant_new_string(s.info.title.c_str()));
    return g_variant_builder_end(&metadata);
  }
  // No progress is tracked. The value must be an int64 to match the declared type `x`.
  if (g_strcmp0(name, "Position") == 0)
    return g_variant_new_int64(0);
  if (g_strcmp0(name, "Rate") == 0 || g_strcmp0(name, "MinimumRate") == 0 ||
      g_strcmp0(name, "MaximumRate") == 0 || g_strcmp0(name, "Volume") == 0)
    return g_variant_new_double(1.0);
  // Only stopping means anything here: pausing an adhan stops it too.
  const bool can = g_strcmp0(name, "CanPause") == 0 || g_strcmp0(name, "CanControl") == 0;
  // CanPlay, CanSeek, CanGoNext and CanGoPrevious end up here as false.
  return g_variant_new_boolean(can);
}

void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
              GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
  auto* s = static_cast<State*>(data);
  // PlayPause can only mean stop, as the status is always Playing. The other methods, such as Next
  // or Seek, are accepted and do nothing.
  const bool stops = g_strcmp0(method, "Stop") == 0 || g_strcmp0(method, "Pause") == 0 ||
                     g_strcmp0(method, "PlayPause") == 0;
  // Runs before the reply is sent, so a slow onStop keeps the caller waiting.
  if (stops && s->onStop)
    s->onStop();
  // Every call needs exactly one reply, the ignored ones too. Null stands for an empty result,
  // which fits because no method declares an out argument.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* onRootProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* name, GError**, gpointer data) {
  return rootProperty(*static_cast<State*>(data), name);
}

GVariant* onPlayerProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* name, GError**, gpointer data) {
  return playerProperty(*static_cast<State*>(data), name);
}

// The null is the setter: the XML declares no writable property.
const GDBusInterfaceVTable kRootVTable{onMethod, onRootProperty, nullptr, {}};
const GDBusInterfaceVTable kPlayerVTable{onMethod, onPlayerProperty, nullptr, {}};

// Called from the main loop before the name is requested, so the objects already answer when
// clients see the name.
void onBusAcquired(GDBusConnection* bus, const gchar*, gpointer data) {
  auto* s = static_cast<State*>(data);
  s->bus = G_DBUS_CONNECTION(g_object_ref(bus));
  GDBusNodeInfo* node = introspection();
  s->registrations[0] = g_dbus_connection_register_object(
      bus, kObjectPath, g_dbus_node_info_lookup_interface(node, kRootInterface), &kRootVTable, s,
      nullptr, nullptr);
  s->registrations[1] = g_dbus_connection_register_object(
      bus, kObjectPath, g_dbus_node_info_lookup_interface(node, kPlayerInterface), &kPlayerVTable,
      s, nullptr, nullptr);
}

} // namespace

// "org.example.My-App" gives "org.mpris.MediaPlayer2.my_app". Without a dot, npos + 1 wraps to 0
// and the whole text is used; an empty last part, as after a trailing dot, becomes "player".
std::string mediaPlayerBusName(const std::string& desktopEntry) {
  std::string last = desktopEntry.substr(desktopEntry.find_last_of('.') + 1);
  // The unsigned char matters: isalnum() is undefined for negative values, which bytes above 127
  // can be as plain char.
  std::ranges::transform(last, last.begin(),
                         [](unsigned char c) { return std::isalnum(c) ? std::tolower(c) : '_'; });
  return "org.mpris.MediaPlayer2." + (last.empty() ? std::string("player") : last);
}

MediaPlayerPresence::MediaPlayerPresence(MediaPlayerInfo info, std::function<void()> onStop)
    : state_(std::make_unique<State>()) {
  state_->info = std::move(info);
  state_->onStop = std::move(onStop);
  // Returns at once, and the info must be stored by then because the name is built from it. If the
  // name is taken the request waits in the bus's queue; with no handler for a lost name, a missing
  // bus passes silently.
  state_->ownerId = g_bus_own_name(
      G_BUS_TYPE_SESSION, mediaPlayerBusName(state_->info.desktopEntry).c_str(),
      G_BUS_NAME_OWNER_FLAGS_NONE, onBusAcquired, nullptr, nullptr, state_.get(), nullptr);
}

// The order matters: giving up the name first keeps a pending onBusAcquired() from using the
// State, and the connection is released last because unregistering needs it.
MediaPlayerPresence::~MediaPlayerPresence() {
  g_bus_unown_name(state_->ownerId);
  if (state_->bus) {
    for (guint id : state_->registrations)
      if (id)
        g_dbus_connection_unregister_object(state_->bus, id);
    g_object_unref(state_->bus);
  }
}

} // namespace noorvia::host
