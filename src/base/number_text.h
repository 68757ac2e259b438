// How numbers become text everywhere the program prints one: a blank for
// zero or a positive value and a minus sign for a negative one, then the
// digits. A single-precision value shows at most 7 significant digits, no
// leading 0 before the point (.5), no trailing zeros, no point when nothing
// follows it (112), and an exponent in the classic form (1E+07, 1.5E-08)
// when the fixed form would need more than 7 digits.
#pragma once

#include <string>

namespace velmora {

std::string NumberText(float value);
std::string NumberText(int value);
// The first 5 characters of a value's number text (all of it when shorter):
// a positive value keeps 4 characters after its sign blank. Only digits
// after the point are cut, so a whole part of more than 4 digits is shown
// whole, and the exponent form keeps its exponent after a mantissa cut to
// 4 characters ("5.8E+07"). It truncates; it never rounds.
std::string CutValue(float value);
// Rounds to the nearest integer, a tie to the even one.
double RoundHalfEven(double value);

}  // namespace velmora
