#!/usr/bin/python3
"""Watches the countdown's band of the screen (the rows of program PID's window that change from
one second to the next) while the window is hidden from the tray right after the countdown turned
a second and, 3 s later, brought back by a tray click. The band is captured as fast as the X server
allows for 1.5 s after the click. Prints one JSON object:
  stale: captures equal to the band as it was when the window was hidden;
  current_ms: time from the click to the first capture with a drawn countdown that is not the
              stale one;
  captures: how many captures were taken in the 1.5 s after the click;
  turned: whether the band seen as the window was hidden differs from the last capture (the
          countdown moved on while hidden, so a stale frame would be told apart);
  timeline: each change of the band after the click, with its time and what it showed.
Usage: countdown_frames.py PID"""
import json
import subprocess
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gio", "2.0")
from gi.repository import Gdk, Gio, GLib  # noqa: E402

Gdk.init([])
pid = int(sys.argv[1])


def window():
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True
    ).stdout.split()
    for w in found:
        shell = subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", w], capture_output=True, text=True
        ).stdout.split()
        g = dict(line.split("=", 1) for line in shell)
        if int(g["WIDTH"]) > 100:  # not the tray's own small windows
            return tuple(int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    sys.exit("the program's window is not on screen")


def capture(x, y, width, height):
    return Gdk.pixbuf_get_from_window(
        Gdk.get_default_root_window(), x, y, width, height
    ).get_pixels()


def colours(frame, width):
    """How many different colours a capture holds: a drawn page has hundreds, the window's bare
    background or the window manager's frame a few."""
    stride = (width * 3 + 3) & ~3
    rows = (frame[r : r + width * 3] for r in range(0, len(frame), stride))
    return len({row[i : i + 3] for row in rows for i in range(0, len(row), 3)})


def activate():
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        f"org.kde.StatusNotifierItem-{pid}-1",
        "/StatusNotifierItem",
        "org.kde.StatusNotifierItem",
        "Activate",
        GLib.Variant("(ii)", (0, 0)),
        None,
        Gio.DBusCallFlags.NONE,
        5000,
        None,
    )


def watch(area):
    """Captures of `area` for 1.5 s after a tray click: (ms after the click, capture), changes only,
    and how many captures were taken."""
    started = time.monotonic()
    activate()
    frames, taken = [], 0
    while time.monotonic() - started < 1.5:
        frame = capture(*area)
        taken += 1
        if not frames or frame != frames[-1][1]:
            frames.append(((time.monotonic() - started) * 1000, frame))
    return frames, taken


def next_second(band):
    first = capture(*band)
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline:
        now = capture(*band)
        if now != first:
            return now
        time.sleep(0.002)
    sys.exit("the countdown did not turn within 3 s")


def countdown():
    x, y, width, height = window()
    before = capture(x, y, width, height)
    time.sleep(1.1)
    after = capture(x, y, width, height)
    stride = len(before) // height
    rows = [
        r
        for r in range(height)
        if before[r * stride : (r + 1) * stride] != after[r * stride : (r + 1) * stride]
    ]
    if not rows:
        sys.exit("nothing in the window changed over a second")
    band = (x, y + max(0, rows[0] - 4), width, rows[-1] - rows[0] + 9)

    seen_before = next_second(band)
    activate()  # hidden right after the second turned
    time.sleep(3)
    frames, taken = watch(band)
    stale, current, timeline = 0, None, []
    for at, frame in frames:
        if frame == seen_before:
            stale += 1
            kind = "stale"
        elif colours(frame, band[2]) <= 8:
            kind = "background"
        else:
            kind = "current"
            if current is None:
                current = round(at)
        timeline.append(f"{at:.0f} ms {kind}")
    return {
        "stale": stale,
        "current_ms": current,
        "captures": taken,
        "turned": frames[-1][1] != seen_before,
        "timeline": timeline,
    }


print(json.dumps(countdown()))
