#pragma once
// Generic decoding of a bridge call's argument object. Every command declares its
// arguments; a missing or mistyped one rejects the call before the command runs,
// with a message naming the argument and the command. Keys not declared are ignored.
// Pure functions: any thread.
#include <any>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json_text.h"

namespace noorvia::host {

// One decoded argument. Boxed rather than a bare std::any: for std::expected<std::any, E> the
// compiler must ask whether an any can be made from an expected, and any's catch-all
// constructor turns that question recursive under clang with libstdc++ 12.
struct DecodedArg {
  // made only from a decoded value; no conversion from anything else, so the question stops here
  DecodedArg(std::in_place_t, std::any decoded) : value(std::move(decoded)) {}
  std::any value;
};

// Turns one present JSON value into its typed value, or names what was expected
// ("a string", "an array of strings", "key `volume`: a number", ...).
using ArgDecoder = std::function<std::expected<DecodedArg, std::string>(const Json&)>;

struct ArgSpec {
  std::string name;
  bool mayBeAbsent = false; // string-or-null arguments may be left out
  ArgDecoder decode;
  // What the value is in the bridge contract's notation ("string | null", "Alarm[]", ...), which
  // the contract test holds to contract/bridge.json; nothing reads it at run time.
  std::string type;
};

// Decoded types: std::string, std::optional<std::string>, std::int64_t, float, bool,
// std::vector<std::string>.
ArgSpec stringArg(std::string name);
ArgSpec optionalStringArg(std::string name); // absent or null give std::nullopt
ArgSpec integerArg(std::string name);        // JSON integers only
ArgSpec floatArg(std::string name);          // any JSON number, read as a 32-bit float
ArgSpec boolArg(std::string name);
ArgSpec stringArrayArg(std::string name);

// For records (an Alarm array, a Preferences object): `decode` returns the value or
// a short description of what was wrong; `type` names it as the contract does.
template <class T>
ArgSpec customArg(std::string name,
                  std::function<std::expected<T, std::string>(const Json&)> decode,
                  std::string type = {}) {
  return ArgSpec{
      std::move(name), false,
      [decode = std::move(decode)](const Json& value) -> std::expected<DecodedArg, std::string> {
        auto decoded = decode(value);
        if (!decoded)
          return std::unexpected(decoded.error());
        return DecodedArg(std::in_place, std::any(std::move(*decoded)));
      },
      std::move(type)};
}

class Args {
public:
  // `T` must be the type the argument's spec decodes to; asking for an undeclared
  // argument or the wrong type is a programming error and throws std::bad_any_cast.
  template <class T> const T& get(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end())
      throw std::bad_any_cast();
    return std::any_cast<const T&>(it->second);
  }

private:
  friend std::expected<Args, std::string> decodeArgs(std::string_view, const std::vector<ArgSpec>&,
                                                     const Json&);
  std::map<std::string, std::any, std::less<>> values_;
};

// `args` may be null (no arguments given) or an object.
std::expected<Args, std::string> decodeArgs(std::string_view command,
                                            const std::vector<ArgSpec>& specs, const Json& args);

} // namespace noorvia::host
