#pragma once
// The application icon compiled into the executable: one PNG per size.
#include <span>

namespace noorvia::host {

struct AppIconImage {
  int size; // width and height in pixels
  std::span<const unsigned char> png;
};

// All sizes, smallest first (16, 24, 32, 48, 64, 256).
std::span<const AppIconImage> appIconImages();

// Makes the icon the default of every window; false when no image could be decoded,
// in which case the program has no icon.
bool installDefaultWindowIcon();

} // namespace noorvia::host
