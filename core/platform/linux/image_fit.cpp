/*
 * Shrinks a JPEG to the least size that still covers a box, and reads such a box from a URI's
 * query. fitJpeg() feeds the bytes to a pixbuf loader, whose size-prepared signal picks the
 * decoding size, and encodes the result again. It returns nothing both on failure and when the
 * picture needs no shrinking.
 */
#include "host/image_fit.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "platform/linux/gobject_ptr.h"

namespace noorvia::host {
namespace {

// Larger than any screen; a bigger request is a mistake, not a size to decode to.
constexpr int LARGEST_SIDE = 8192;

// The whole text must be a number in range: "", "80px", "0" and "9000" are all refused.
std::optional<int> side(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > LARGEST_SIDE)
    return std::nullopt;
  return value;
}

struct Fitting {
  FitSize box;
  bool scaled = false;
};

// Decoding at the size chosen here lets the JPEG decoder skip most of the work.
void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto& fitting = *static_cast<Fitting*>(data);
  // The larger ratio makes the picture cover the box instead of fitting inside it: 4000x2000 for a
  // 500x500 box gives max(0.125, 0.25), so it is decoded at 1000x500.
  const double scale = std::max(static_cast<double>(fitting.box.width) / width,
                                static_cast<double>(fitting.box.height) / height);
  // Never enlarges: `scaled` stays false, and fitJpeg() then returns nothing.
  if (scale >= 1)
    return;
  fitting.scaled = true;
  gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(std::ceil(width * scale))),
                             std::max(1, static_cast<int>(std::ceil(height * scale))));
}

} // namespace

std::optional<FitSize> fitFromUri(std::string_view uri) {
  const auto query = uri.find('?');
  if (query == std::string_view::npos)
    return std::nullopt;
  std::string_view rest = uri.substr(query + 1);
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find('&'));
    // The extra 1 drops the '&'. The last pair has none, so min() keeps the cut within what is
    // left.
    rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    if (!pair.starts_with("fit="))
      continue;
    // The first fit= pair decides: if it is malformed, a good one after it is not looked at.
    const std::string_view value = pair.substr(4);
    const auto by = value.find('x');
    if (by == std::string_view::npos)
      return std::nullopt;
    const auto width = side(value.substr(0, by));
    const auto height = side(value.substr(by + 1));
    if (!width || !height)
      return std::nullopt;
    return FitSize{*width, *height};
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> fitJpeg(std::span<const std::uint8_t> jpeg, FitSize box) {
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("jpeg", nullptr));
  if (!loader)
    return std::nullopt;
  Fitting fitting{box};
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &fitting);
  const bool written = gdk_pixbuf_loader_write(loader.get(), jpeg.data(), jpeg.size(), nullptr);
  // closed in any case: a loader must be closed before it goes
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr) || !written)
    return std::nullopt;
  // Borrowed from the loader, which must therefore live until the picture is encoded.
  GdkPixbuf* scaled = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!fitting.scaled || !scaled)
    return std::nullopt;
  gchar* buffer = nullptr;
  gsize length = 0;
  if (!gdk_pixbuf_save_to_buffer(scaled, &buffer, &length, "jpeg", nullptr, "quality", "90",
                                 nullptr))
    return std::nullopt;
  std::vector<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(buffer),
                                reinterpret_cast<std::uint8_t*>(buffer) + length);
  g_free(buffer);
  return out;
}

} // namespace noorvia::host
