#pragma once
// A text cut at each occurrence of one character.

#include <string_view>
#include <vector>

namespace noorvia {

/**
 * The pieces of `text` between the occurrences of `by`, empty ones included: "a//b/" gives
 * "a", "", "b", "", and an empty text one empty piece. The pieces point into `text`.
 */
inline std::vector<std::string_view> splitAt(std::string_view text, char by) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(by, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos)
      return pieces;
    start = end + 1;
  }
}

} // namespace noorvia
