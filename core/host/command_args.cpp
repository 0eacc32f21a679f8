/*
 * Builds the argument specs that command tables declare and runs them over a call's JSON. A spec's
 * decode closure checks one value, converts it and boxes the result in a std::any, so the type a
 * converter returns is the exact type Args::get must be asked for. decodeArgs walks the specs in
 * declared order, stops at the first bad argument and otherwise returns the boxed values keyed by
 * argument name.
 */
#include "host/command_args.h"

#include <limits>

namespace noorvia::host {
namespace {

using Decoded = std::expected<DecodedArg, std::string>;

// `check` must refuse every value `convert` cannot take, since the conversion runs unguarded after
// it. `expected` is captured as a bare pointer, so pass a string literal, which outlives the spec.
template <class Check, class Convert>
ArgSpec simpleArg(std::string name, std::string type, const char* expected, Check check,
                  Convert convert) {
  return ArgSpec{std::move(name), false,
                 [=](const Json& value) -> Decoded {
                   if (!check(value))
                     return std::unexpected(std::string(expected));
                   return DecodedArg(std::in_place, std::any(convert(value)));
                 },
                 std::move(type)};
}

std::string argumentError(std::string_view name, std::string_view command,
                          std::string_view problem) {
  return "invalid argument `" + std::string(name) + "` for command `" + std::string(command) +
         "`: " + std::string(problem);
}

} // namespace

ArgSpec stringArg(std::string name) {
  return simpleArg(
      std::move(name), "string", "a string", [](const Json& v) { return v.is_string(); },
      [](const Json& v) { return v.get<std::string>(); });
}

ArgSpec optionalStringArg(std::string name) {
  ArgSpec spec = simpleArg(
      std::move(name), "string | null", "a string or null",
      [](const Json& v) { return v.is_string() || v.is_null(); },
      [](const Json& v) {
        // Both branches meet in std::optional<std::string>, so null and text are boxed as the same
        // type.
        return v.is_null() ? std::optional<std::string>() : v.get<std::string>();
      });
  spec.mayBeAbsent = true;
  return spec;
}

ArgSpec integerArg(std::string name) {
  return simpleArg(
      std::move(name), "integer", "an integer",
      [](const Json& v) {
        // is_number_integer also holds for unsigned values, so this test comes first:
        // 9223372036854775808 would pass there and wrap to a negative int64_t.
        if (v.is_number_unsigned())
          return v.get<std::uint64_t>() <=
                 static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return v.is_number_integer();
      },
      [](const Json& v) { return v.get<std::int64_t>(); });
}

ArgSpec floatArg(std::string name) {
  return simpleArg(
      std::move(name), "number", "a number", [](const Json& v) { return v.is_number(); },
      [](const Json& v) { return static_cast<float>(v.get<double>()); });
}

ArgSpec boolArg(std::string name) {
  return simpleArg(
      std::move(name), "boolean", "a boolean", [](const Json& v) { return v.is_boolean(); },
      [](const Json& v) { return v.get<bool>(); });
}

ArgSpec stringArrayArg(std::string name) {
  return simpleArg(
      std::move(name), "string[]", "an array of strings",
      [](const Json& v) {
        if (!v.is_array())
          return false;
        // An empty array passes and decodes to an empty vector.
        for (const auto& item : v)
          if (!item.is_string())
            return false;
        return true;
      },
      [](const Json& v) { return v.get<std::vector<std::string>>(); });
}

std::expected<Args, std::string> decodeArgs(std::string_view command,
                                            const std::vector<ArgSpec>& specs, const Json& args) {
  if (!args.is_null() && !args.is_object())
    return std::unexpected("invalid arguments for command `" + std::string(command) +
                           "`: expected an object");
  Args decoded;
  for (const ArgSpec& spec : specs) {
    const Json* value = nullptr;
    if (args.is_object()) {
      auto it = args.find(spec.name);
      if (it != args.end())
        value = &*it;
    }
    if (value == nullptr) {
      if (spec.mayBeAbsent) {
        // A left-out argument is decoded as null, and value() throws if the decoder refuses it, so
        // a spec with mayBeAbsent set must accept null.
        decoded.values_.emplace(spec.name, spec.decode(Json()).value().value);
        continue;
      }
      return std::unexpected(argumentError(spec.name, command, "missing"));
    }
    // A key sent as null counts as present: stringArg answers it with "expected a string", not
    // "missing".
    auto result = spec.decode(*value);
    if (!result)
      return std::unexpected(argumentError(spec.name, command, "expected " + result.error()));
    decoded.values_.emplace(spec.name, std::move(result->value));
  }
  return decoded;
}

} // namespace noorvia::host
