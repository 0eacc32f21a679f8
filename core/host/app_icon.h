#pragma once
// The program's icon as the program hands it to the framework: one PNG per size.
#include <span>

namespace noorvia::host {

struct AppIconImage {
  int size; // width and height in pixels
  std::span<const unsigned char> png;
};

// Every size, smallest first. The images stay where they are; the framework keeps the span.
using AppIcon = std::span<const AppIconImage>;

// Makes the icon the default of every window; false when no image could be decoded,
// in which case the program has no icon.
bool installDefaultWindowIcon(AppIcon icon);

} // namespace noorvia::host
