// Any reply typed at a calculator's number question: it reads as a finite
// number or is refused; blanks around it change nothing; the integer and
// the real reading agree; and a number as the program prints it, typed
// back, reads as that number.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "antenna/number_prompt.h"
#include "base/number_text.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string Show(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void CheckTypedBack(float value, const std::string& reply) {
  const std::string printed = velmora::NumberText(value);
  float back = 0;
  FUZZ_CHECK(velmora::ReadReal(printed, back), "\"" + printed + "\" is refused");
  FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-6f,
             "\"" + printed + "\" reads as " + Show(back) + " for " + Show(value));
  // The shortest text of a normal value reads exactly as that value.
  if (value == 0 || std::fabs(value) < FLT_MIN) return;
  const std::string shortest = Show(value);
  FUZZ_CHECK(velmora::ReadReal(shortest, back) && back == value,
             "\"" + shortest + "\" from \"" + reply + "\" reads as " + Show(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(velmora::fuzz::AsText(data, size));
  const std::string padded = "  " + reply + " ";

  float real = 0, paddedReal = 0;
  const bool realOk = velmora::ReadReal(reply, real);
  FUZZ_CHECK(velmora::ReadReal(padded, paddedReal) == realOk && (!realOk || paddedReal == real),
             "blanks around \"" + reply + "\" change its reading");
  int integer = 0;
  const bool integerOk = velmora::ReadInteger(reply, integer);

  if (realOk) {
    FUZZ_CHECK(std::isfinite(real), "\"" + reply + "\" reads as " + Show(real));
    CheckTypedBack(real, reply);
    if (std::fabs(real) <= 32000)
      FUZZ_CHECK(integerOk, "\"" + reply + "\" reads as " + Show(real) + " but not as an integer");
  }
  if (integerOk) {
    FUZZ_CHECK(integer >= -32768 && integer <= 32767, "\"" + reply + "\" beyond 16 bits");
    // Rounded from the same text: at most half away, and a little for the
    // real's fewer digits.
    FUZZ_CHECK(realOk && std::fabs(real - static_cast<float>(integer)) <= 0.51f,
               "\"" + reply + "\" reads as " + std::to_string(integer) + " and as " + Show(real));
  }
  return 0;
}
