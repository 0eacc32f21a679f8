#include "host/call_id.h"

#include <cstdint>

#include "common/json_text.h"
#include "common/utf8_text.h"

namespace noorvia::host {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<CallId> callId() {
    skipSpace();
    if (!take('{'))
      return std::nullopt;
    std::optional<CallId> found;
    skipSpace();
    if (take('}'))
      return std::nullopt;
    // A failure past the id still leaves a caller to tell about it.
    while (true) {
      skipSpace();
      const std::size_t keyStart = pos_;
      if (!skipString())
        return found;
      const bool isId = decodesToId(text_.substr(keyStart, pos_ - keyStart));
      skipSpace();
      if (!take(':'))
        return found;
      skipSpace();
      if (isId) {
        const std::size_t valueStart = pos_;
        if (!skipNumber() && !skipStrictString())
          return std::nullopt;
        CallId id(text_.substr(valueStart, pos_ - valueStart));
        if (found && *found != id)
          return std::nullopt; // two callers named: answering either could settle a stranger
        found = std::move(id);
        skipSpace();
        if (pos_ >= text_.size() || (text_[pos_] != ',' && text_[pos_] != '}'))
          return std::nullopt; // `"id": 1 2` names no one for sure
      } else if (!skipValue()) {
        return found;
      }
      if (take(','))
        continue;
      return found; // '}' or anything else: the members end here
    }
  }

private:
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Any quoted text, escapes taken as they come; the strict reader judges it later.
  bool skipString() {
    if (!take('"'))
      return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"')
        return true;
      if (c == '\\')
        ++pos_;
    }
    return false;
  }

  // A string literal that can be written back into a script as it stands.
  bool skipStrictString() {
    std::size_t at = pos_;
    if (at >= text_.size() || text_[at++] != '"')
      return false;
    while (at < text_.size()) {
      const char c = text_[at];
      if (c == '"') {
        pos_ = at + 1;
        return true;
      }
      if (static_cast<std::uint8_t>(c) < 0x20)
        return false;
      if (c == '\\') {
        if (at + 1 >= text_.size())
          return false;
        const char escaped = text_[at + 1];
        if (escaped == 'u') {
          if (at + 6 > text_.size())
            return false;
          for (std::size_t i = at + 2; i < at + 6; ++i)
            if (!isHexDigit(text_[i]))
              return false;
          at += 6;
        } else if (std::string_view("\"\\/bfnrt").find(escaped) != std::string_view::npos) {
          at += 2;
        } else {
          return false;
        }
        continue;
      }
      const std::size_t length = utf8SequenceLength(text_.substr(at));
      if (length == 0)
        return false;
      at += length;
    }
    return false;
  }

  // A JSON number literal: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool skipNumber() {
    std::size_t at = pos_;
    const auto digits = [&] {
      const std::size_t start = at;
      while (at < text_.size() && isDigit(text_[at]))
        ++at;
      return at > start;
    };
    if (at < text_.size() && text_[at] == '-')
      ++at;
    if (at < text_.size() && text_[at] == '0')
      ++at;
    else if (!digits())
      return false;
    if (at < text_.size() && text_[at] == '.' && (++at, !digits()))
      return false;
    if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
      ++at;
      if (at < text_.size() && (text_[at] == '+' || text_[at] == '-'))
        ++at;
      if (!digits())
        return false;
    }
    pos_ = at;
    return true;
  }

  // One member's value of any shape, even words JSON does not know (NaN), up to the ',' or
  // '}' that ends it at this level. Brackets are only counted: the strict reader judges them.
  bool skipValue() {
    std::size_t depth = 0;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '"') {
        if (!skipString())
          return false;
        continue;
      }
      if (c == '[' || c == '{')
        ++depth;
      else if (c == ']' || c == '}') {
        if (depth == 0)
          return c == '}';
        --depth;
      } else if (c == ',' && depth == 0)
        return true;
      ++pos_;
    }
    return false;
  }

  static bool decodesToId(std::string_view key) {
    if (key == "\"id\"")
      return true;
    // Spelt with escapes ("\u0069d") it is the same key to the strict reader.
    const Json decoded = Json::parse(key, nullptr, false);
    return decoded.is_string() && decoded.get_ref<const std::string&>() == "id";
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

} // namespace

std::optional<CallId> findCallId(std::string_view text) {
  return Scanner(text).callId();
}

std::optional<CallId> leadingCallId(std::string_view text) {
  constexpr std::string_view head = "{\"id\":";
  if (!text.starts_with(head))
    return std::nullopt;
  text.remove_prefix(head.size());
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  std::size_t end = sign;
  while (end < text.size() && end < sign + 20 && text[end] >= '0' && text[end] <= '9')
    ++end;
  const std::size_t digits = end - sign;
  if (digits == 0 || digits > 19 || end == text.size() || (text[end] != ',' && text[end] != '}'))
    return std::nullopt;
  return CallId(text.substr(0, end));
}

} // namespace noorvia::host
