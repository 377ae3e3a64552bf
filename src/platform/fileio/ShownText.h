// Text read from a file as messages show it: never raw control bytes, never a whole huge token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fileio {

// The length of the well-formed UTF-8 sequence at p (before end), 0 when there is none:
// overlong forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end);

// Characters of UTF-8 text (bytes that do not continue a character).
std::int64_t CountCharacters(std::string_view text);

// Characters a message quotes of a token before it cuts it.
inline constexpr std::size_t kShownCharacters = 40;

// text for a message, between two quote characters (none for 0): control bytes (C1 ones too),
// DEL and bytes that are not UTF-8 as \0, \t, \n, \r or \xHH, and the quote and '\' after a
// '\'. Past max characters it is cut with "…" and its length follows the closing quote:
// "1.0000000000…" (10485760 characters). whole: the text's length in characters when text is
// only its beginning (as a reader that does not hold a huge token keeps it).
std::string ShownText(std::string_view text, char quote = 0, std::size_t max = kShownCharacters,
                      std::int64_t whole = -1);

// A file's name for a message, unquoted: whole (control bytes escaped) while the system could
// open it, else cut as ShownText.
std::string ShownName(std::string_view name);

}  // namespace fileio
