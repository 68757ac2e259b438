// A pool element written as a question bank: the practice test opens it and
// the bank checker passes it. Questions are numbered from 1 in pool order,
// each block's caption is the question's pool id, and its answer line
// carries the rule reference as a note ("#Answer:C:97.1").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exam/core/pool_parse.h"

namespace velmora {

// The bank's text, lines ended by CR LF. False with the id line of a
// question that the question window cannot show in 12 lines of 74
// characters.
bool PoolBankText(const PoolElement& element, std::string& text, PoolError& error);

// A text broken into lines of at most width characters at its blanks (a
// word longer than a line is cut). No line after the first begins as a
// marker ("!", "#", "@") or a choice ("B.", "(C)", "D ") would, where a
// break one word earlier avoids it, so that the bank reads back as written.
std::vector<std::string> WrapForBank(std::string_view text, std::size_t width);

}  // namespace velmora
