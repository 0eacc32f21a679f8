#pragma once
// Finding whom to answer in a call message that may not parse. The page waits on every call
// it posts, so even a message the reader refuses is answered, as long as its id is found.
// Pure functions: any thread.
#include <optional>
#include <string>
#include <string_view>

namespace noorvia::host {

// The JSON text of a call's id, as the page wrote it: a number or a string literal. The
// settle script writes it back as it stands, so the page looks its call up by the same value.
using CallId = std::string;

// Reads the `"id"` member of the top-level object of `text` without building the value, so
// that a message too large, too deep or malformed elsewhere still names its caller. Gives
// nothing when there is no top-level object, no `"id"`, an id that is neither a number nor a
// string literal, or two `"id"` members that disagree. Linear in the text; no recursion.
std::optional<CallId> findCallId(std::string_view text);

// The id of a message as the page's bridge writes it: `{"id":` then an integer of at most 19
// digits, then `,` or `}`. Looks at the head of the text only, so it costs the same for any
// size; anything else gives nothing.
std::optional<CallId> leadingCallId(std::string_view text);

} // namespace noorvia::host
