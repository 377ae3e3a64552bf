// Text read from a file as messages show it: never raw control bytes, never a whole huge token.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileio {

// The length of the well-formed UTF-8 sequence at p (before end), 0 when there is none:
// overlong forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t Utf8Length(const unsigned char* p, const unsigned char* end);

// text for a message: control bytes, DEL and bytes that are not UTF-8 as \0, \t, \n, \r or
// \xHH; longer than max characters, the first max and "... (N bytes)".
std::string ShownText(std::string_view text, std::size_t max = 40);

// A file's name for a message: whole (control bytes escaped) while the system could open it,
// else as ShownText.
std::string ShownName(std::string_view name);

}  // namespace fileio
