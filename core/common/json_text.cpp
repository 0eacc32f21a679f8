#include "common/json_text.h"

#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace noorvia {
namespace {

// Thrown from the parser's callback to stop reading at once.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::optional<unsigned> hexUnit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size())
    return std::nullopt;
  unsigned unit = 0;
  for (char c : text.substr(at, 4)) {
    unit <<= 4;
    if (c >= '0' && c <= '9')
      unit |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      unit |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      unit |= static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return unit;
}

bool isHighSurrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Where each `\uXXXX` escape of a lone surrogate begins. Only string contents are looked at;
// anything malformed is left for the parser to refuse.
std::vector<std::size_t> loneSurrogateEscapes(std::string_view text) {
  std::vector<std::size_t> found;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!inString) {
      inString = c == '"';
      continue;
    }
    if (c == '"') {
      inString = false;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size())
      continue;
    if (text[i + 1] != 'u') {
      ++i; // the escaped character
      continue;
    }
    const auto unit = hexUnit(text, i + 2);
    if (!unit) {
      ++i;
      continue;
    }
    if (isHighSurrogate(*unit) && text.substr(i + 6, 2) == "\\u" &&
        hexUnit(text, i + 8).transform(isLowSurrogate).value_or(false)) {
      i += 11; // a whole pair
      continue;
    }
    if (isHighSurrogate(*unit) || isLowSurrogate(*unit))
      found.push_back(i);
    i += 5;
  }
  return found;
}

// The text with each escaped lone surrogate written as U+FFFD, or nothing when it has none.
std::optional<std::string> withLoneSurrogatesReplaced(std::string_view text) {
  const auto escapes = loneSurrogateEscapes(text);
  if (escapes.empty())
    return std::nullopt;
  std::string fixed(text);
  for (std::size_t at : escapes)
    fixed.replace(at, 6, "\\ufffd");
  return fixed;
}

} // namespace

std::expected<Json, std::string> parseJsonRejectingDuplicateKeys(std::string_view text,
                                                                 int maxDepth) {
  // A script's own JSON.stringify writes a string cut inside a surrogate pair (a name
  // truncated by code units, say) as an escaped lone surrogate. The strict parser refuses the
  // whole text for it; one unreadable character should not cost the rest.
  const auto fixed = withLoneSurrogatesReplaced(text);
  if (fixed)
    text = *fixed;
  std::vector<std::unordered_set<std::string>> openObjects;
  // `depth` counts the containers already open around the one starting.
  auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
    case Json::parse_event_t::array_start:
    case Json::parse_event_t::object_start:
      if (depth >= maxDepth)
        throw Refused("nested deeper than " + std::to_string(maxDepth) + " levels");
      if (event == Json::parse_event_t::object_start)
        openObjects.emplace_back();
      break;
    case Json::parse_event_t::object_end:
      openObjects.pop_back();
      break;
    case Json::parse_event_t::key:
      if (!openObjects.back().insert(parsed.get<std::string>()).second)
        throw Refused("duplicate key \"" + parsed.get<std::string>() + "\"");
      break;
    default:
      break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), callback);
  } catch (const Refused& e) {
    return std::unexpected(std::string(e.what()));
  } catch (const Json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace noorvia
