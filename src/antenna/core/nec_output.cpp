#include "antenna/core/nec_output.h"

#include <cstdlib>

namespace velmora {

namespace {

// The numbers that open the line, as many as parse, at most limit.
std::vector<double> LeadingNumbers(std::string_view line, std::size_t limit) {
  std::vector<double> numbers;
  std::string text(line);
  const char* p = text.c_str();
  while (numbers.size() < limit) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) break;
    numbers.push_back(v);
    p = end;
  }
  return numbers;
}

bool Contains(std::string_view line, std::string_view what) {
  return line.find(what) != std::string_view::npos;
}

enum class Section { kNone, kInput, kPattern };

}  // namespace

bool ParseNecOutput(std::string_view text, NecOutput& out, std::string& reason) {
  out = NecOutput{};
  double frequency = 0;
  Section section = Section::kNone;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;

    if (Contains(line, "FREQUENCY :") || Contains(line, "FREQUENCY=")) {
      const std::size_t mark = line.find_first_of(":=");
      frequency = std::strtod(std::string(line.substr(mark + 1)).c_str(), nullptr);
      section = Section::kNone;
      continue;
    }
    if (Contains(line, "ANTENNA INPUT PARAMETERS")) {
      section = Section::kInput;
      continue;
    }
    if (Contains(line, "RADIATION PATTERNS")) {
      section = Section::kPattern;
      out.pattern.clear();
      out.patternMhz = frequency;
      continue;
    }
    if (section == Section::kInput) {
      // tag, segment, voltage, current, impedance, admittance, power
      const std::vector<double> v = LeadingNumbers(line, 11);
      if (v.size() >= 8) {
        out.impedances.push_back({frequency, v[6], v[7]});
        section = Section::kNone;  // one source
      }
    } else if (section == Section::kPattern) {
      const std::vector<double> v = LeadingNumbers(line, 5);
      if (v.size() == 5) {
        out.pattern.push_back({v[0], v[1], v[4]});
      } else if (!out.pattern.empty()) {
        section = Section::kNone;
      }
    }
  }
  if (out.impedances.empty()) {
    reason = "no antenna input parameters in nec2c's output";
    return false;
  }
  return true;
}

}  // namespace velmora
