#pragma once
// Text rules of the host's Oracle functions, kept apart from their SQLite bindings.

#include <optional>
#include <string>
#include <string_view>

namespace kavro::hostdb {

// Oracle's LPAD on UTF-8 text, counted in characters: the result has exactly `length`
// characters, cut from the left part of `text` when it is longer, else `pad` repeated in front.
// Oracle's empty text is NULL, so an empty text or pad, or a length below 1, gives nullopt.
std::optional<std::string> lpad(std::string_view text, long long length, std::string_view pad);

// The host's error wording: a message holding an application error "ORA-20xxx: <text>"
// becomes <text> (its own line breaks kept, the error stack lines after it dropped); every
// other message comes back unchanged.
std::string errorWording(std::string_view message);

// The message of RAISE_APPLICATION_ERROR(code, text): "ORA-20001: text" for -20001. Codes
// outside -20999..-20000 give Oracle's ORA-21000 message instead.
std::string applicationErrorMessage(long long code, std::string_view text);

// The message of one of Oracle's own errors: "ORA-01427: text" for -1427 (or 1427), the code in
// five digits, as Oracle writes it.
std::string oracleErrorMessage(long long code, std::string_view text);

} // namespace kavro::hostdb
