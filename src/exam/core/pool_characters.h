// The characters of a published pool on their way into a bank: its text
// comes as UTF-8 or Windows-1252 (a Word document's as UTF-8), a bank holds
// code page 437.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

bool IsValidUtf8(std::string_view bytes);

// The code points of UTF-8 text; a byte that starts no valid sequence
// stands for itself as U+FFFD.
std::u32string DecodeUtf8(std::string_view bytes);

// The code points of a pool's text file: valid UTF-8 is read as UTF-8 (a
// byte-order mark dropped), anything else as Windows-1252.
std::u32string DecodePoolText(std::string_view bytes);

// A line of text as a bank holds it: code page 437, typographic quotes,
// dashes, ellipses, ligatures and signs the code page lacks as their plain
// equivalents, blanks of every kind (tabs, no-break spaces) as one blank,
// invisible characters (soft hyphens, zero-width spaces, combining accents)
// left out, no blank at either end. A character with no equivalent is "?".
std::string ToBankCharacters(std::u32string_view text);

}  // namespace velmora
