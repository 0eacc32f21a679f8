#pragma once
// JPEG assets answered at the size the page draws them. The web process keeps an image decoded
// at its full size for as long as it is shown: a 1500 × 2000 photograph used as a background
// holds 11 MB there, where a small window draws a fraction of its pixels. The page asks for the
// image with the size it covers ("?fit=WxH", device pixels) and gets it scaled down to just cover
// that size. Holds no GTK or WebKit type in its interface. Any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace noorvia::host {

struct FitSize {
  int width = 0;
  int height = 0;
};

// The size asked for in a URL's query ("…?fit=920x1560"); none when the query has no valid one.
std::optional<FitSize> fitFromUri(std::string_view uri);

// The JPEG scaled down, aspect kept, to the smallest size that still covers `box`; none when the
// image already is that small or cannot be read (the caller then answers with the original).
std::optional<std::vector<std::uint8_t>> fitJpeg(std::span<const std::uint8_t> jpeg, FitSize box);

} // namespace noorvia::host
