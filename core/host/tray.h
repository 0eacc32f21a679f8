#pragma once
// The tray icon: a StatusNotifierItem with a D-Bus menu while a StatusNotifierWatcher runs
// on the session bus, an XEmbed status icon otherwise. The two routes switch by themselves
// when a watcher appears or goes away. The menu takes the widgets' default direction (right to
// left when the application sets it so). Runs on the GTK main thread only.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/app_icon.h"

namespace noorvia::host {

struct TrayMenuEntry {
  std::string id; // empty for a separator
  std::string label;
  bool shown = true; // Tray::showEntry changes it later
};

struct TrayOptions {
  std::string id;    // the program's name for this icon ("main")
  std::string appId; // published as the item's Id
  std::string title; // the application's name as hosts show it
  std::string tooltip;
  AppIcon icon;
  std::vector<TrayMenuEntry> menu;
  std::function<void(const std::string& entryId)> onMenuEntry;
  // A click of the left button, delivered on its release; nothing else reaches it.
  std::function<void()> onLeftClick;
};

enum class TrayRoute { Pending, StatusNotifier, XEmbed };

class Tray {
public:
  // Fails when the icon images cannot be decoded or the menu is empty.
  static std::expected<std::unique_ptr<Tray>, std::string> create(TrayOptions options);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  const std::string& id() const;
  // Replaces the whole tooltip on whichever route is active.
  void setTooltip(std::string_view text);
  // Shows or hides the menu entry `entryId` on both routes; an unknown id changes nothing.
  void showEntry(std::string_view entryId, bool shown);
  // A tray host shows the icon right now: a watcher took the item, or the XEmbed icon is
  // embedded. Without one, nothing on screen leads back to a hidden window.
  bool shown() const;

  struct Impl;

private:
  explicit Tray(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

} // namespace noorvia::host
