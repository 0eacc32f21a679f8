#!/usr/bin/python3
"""Stand-in for a tray host on the session bus, and a client for tray items.

  sni.py watch                 own org.kde.StatusNotifierWatcher; print one JSON line per
                               registered item ({"service", "sender"}) until terminated
  sni.py tooltip ITEM          print the item's ToolTip as JSON {"title", "description"}
  sni.py title ITEM            print the item's Title as JSON
  sni.py activate ITEM         left click (Activate 0 0)
  sni.py menu ITEM             print the item's menu as JSON [{"id", "type", "label", "visible"}]
  sni.py direction ITEM        print the menu's text direction as JSON ("ltr" or "rtl")
  sni.py click ITEM LABEL      click the menu entry with that label

ITEM is a bus name (the object is /StatusNotifierItem) or "busname/object/path".
Needs the Debian interpreter: /usr/bin/python3 has the gi bindings.
"""
import json
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402 (after the version is chosen)

WATCHER_XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""


def emit(record):
    print(json.dumps(record, ensure_ascii=False), flush=True)


def watch():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    items = []
    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
    loop = GLib.MainLoop()

    def on_call(conn, sender, path, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            service = params.unpack()[0]
            items.append(
                service
                if service.startswith(":") or not service.startswith("/")
                else sender + service
            )
            conn.emit_signal(
                None, path, iface, "StatusNotifierItemRegistered", GLib.Variant("(s)", (items[-1],))
            )
            emit({"service": service, "sender": sender})
        invocation.return_value(None)

    def on_get(conn, sender, path, iface, prop):
        return {
            "RegisteredStatusNotifierItems": GLib.Variant("as", items),
            "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
            "ProtocolVersion": GLib.Variant("i", 0),
        }.get(prop)

    bus.register_object("/StatusNotifierWatcher", node.interfaces[0], on_call, on_get, None)

    def acquired(*_):
        emit({"ready": True})

    def lost(*_):
        emit({"error": "name taken"})
        loop.quit()

    Gio.bus_own_name_on_connection(
        bus, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.DO_NOT_QUEUE, acquired, lost
    )
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)
    loop.run()


def address(item):
    if "/" in item:
        name, _, path = item.partition("/")
        return name, "/" + path
    return item, "/StatusNotifierItem"


def call(dest, path, iface, method, args, reply=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    return bus.call_sync(
        dest,
        path,
        iface,
        method,
        args,
        GLib.VariantType(reply) if reply else None,
        Gio.DBusCallFlags.NONE,
        5000,
        None,
    )


def item_property(item, name):
    dest, path = address(item)
    value = call(
        dest,
        path,
        "org.freedesktop.DBus.Properties",
        "Get",
        GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)),
        "(v)",
    )
    return value.unpack()[0]


def menu_entries(item):
    dest, _ = address(item)
    menu_path = item_property(item, "Menu")
    _, layout = call(
        dest,
        menu_path,
        "com.canonical.dbusmenu",
        "GetLayout",
        GLib.Variant("(iias)", (0, -1, [])),
        "(u(ia{sv}av))",
    ).unpack()
    entries = []
    for child in layout[2]:
        entry_id, props, _ = child
        entries.append(
            {
                "id": entry_id,
                "type": props.get("type", "standard"),
                "label": props.get("label", ""),
                "visible": props.get("visible", True),
            }
        )
    return dest, menu_path, entries


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "watch":
        watch()
    elif command == "tooltip":
        _, _, title, description = item_property(argv[2], "ToolTip")
        emit({"title": title, "description": description})
    elif command == "title":
        emit(item_property(argv[2], "Title"))
    elif command == "activate":
        dest, path = address(argv[2])
        call(dest, path, "org.kde.StatusNotifierItem", "Activate", GLib.Variant("(ii)", (0, 0)))
    elif command == "menu":
        emit(menu_entries(argv[2])[2])
    elif command == "direction":
        dest, _ = address(argv[2])
        value = call(
            dest,
            item_property(argv[2], "Menu"),
            "org.freedesktop.DBus.Properties",
            "Get",
            GLib.Variant("(ss)", ("com.canonical.dbusmenu", "TextDirection")),
            "(v)",
        )
        emit(value.unpack()[0])
    elif command == "click":
        dest, menu_path, entries = menu_entries(argv[2])
        matches = [e["id"] for e in entries if e["label"] == argv[3]]
        if not matches:
            sys.exit(f"no menu entry {argv[3]!r}")
        call(
            dest,
            menu_path,
            "com.canonical.dbusmenu",
            "Event",
            GLib.Variant("(isvu)", (matches[0], "clicked", GLib.Variant("i", 0), 0)),
        )
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
