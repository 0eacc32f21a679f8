// The tray icon: which route shows it, and the calls that reach both routes.
#include "host/tray.h"

#include <optional>
#include <utility>

#include "platform/linux/tray_routes.h"

namespace noorvia::host {

struct Tray::Impl {
  TrayState state;
  TrayRoute route = TrayRoute::Pending;
  // Destroyed in the reverse of this order: the item goes first, so no bus callback outlives
  // the parts it reaches.
  std::optional<TrayPopupMenu> popupMenu;
  std::optional<TrayStatusIcon> statusIcon;
  std::optional<TrayMenuExport> exportedMenu;
  std::unique_ptr<TrayStatusItem> statusItem;

  void setRoute(TrayRoute next) {
    route = next;
    if (next == TrayRoute::XEmbed && !statusIcon)
      statusIcon.emplace(state, *popupMenu);
    if (statusIcon)
      statusIcon->setVisible(next == TrayRoute::XEmbed);
  }

  // The item's ContextMenu call: the popup, anchored to the XEmbed icon only while it shows.
  void popupAtPointer() {
    popupMenu->popup(statusIcon && route == TrayRoute::XEmbed ? statusIcon->icon() : nullptr, 0,
                     GDK_CURRENT_TIME);
  }
};

Tray::Tray(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Tray::~Tray() = default;

std::expected<std::unique_ptr<Tray>, std::string> Tray::create(TrayOptions options) {
  if (options.menu.empty())
    return std::unexpected("tray: empty menu");
  auto impl = std::make_unique<Impl>();
  impl->state.pixbufs = appIconPixbufs(options.icon);
  if (impl->state.pixbufs.empty())
    return std::unexpected("tray: the application icon cannot be decoded");
  impl->state.tooltip = options.tooltip;
  impl->state.options = std::move(options);
  impl->popupMenu.emplace(impl->state);

  // Without a session bus only the XEmbed tray is left.
  Impl* self = impl.get();
  impl->statusItem = std::make_unique<TrayStatusItem>(
      impl->state, [self] { self->popupAtPointer(); },
      [self](TrayRoute next) { self->setRoute(next); });
  if (impl->statusItem->exportObject()) {
    impl->exportedMenu.emplace(impl->state, gtk_widget_get_default_direction());
    impl->statusItem->announce();
  } else {
    impl->statusItem.reset();
    impl->setRoute(TrayRoute::XEmbed);
  }
  return std::unique_ptr<Tray>(new Tray(std::move(impl)));
}

const std::string& Tray::id() const {
  return impl_->state.options.id;
}

void Tray::setTooltip(std::string_view text) {
  impl_->state.tooltip = text;
  if (impl_->statusIcon)
    impl_->statusIcon->setTooltip(impl_->state.tooltip);
  if (impl_->statusItem)
    impl_->statusItem->tooltipChanged();
}

void Tray::showEntry(std::string_view entryId, bool shown) {
  impl_->popupMenu->showEntry(entryId, shown);
  if (impl_->exportedMenu)
    impl_->exportedMenu->showEntry(entryId, shown);
}

bool Tray::shown() const {
  if (impl_->route == TrayRoute::StatusNotifier)
    return true;
  return impl_->route == TrayRoute::XEmbed && impl_->statusIcon && impl_->statusIcon->embedded();
}

} // namespace noorvia::host
