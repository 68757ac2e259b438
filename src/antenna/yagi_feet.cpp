#include "antenna/yagi_feet.h"

#include <string>
#include <vector>

#include "antenna/core/length_text.h"
#include "ui/window.h"

namespace velmora {

namespace {

bool Long(float inches) {
  return !FeetAndInchesNote(inches).empty();
}

}  // namespace

int BeamWindowBottom(const YagiDesign& d) {
  return Long(d.overallLength) ? 22 : 21;
}

void ShowBeamFeetAndInches(App& app, const YagiDesign& d) {
  if (Long(d.overallLength)) PrintAt(app, 22, 12, "(" + FeetAndInches(d.overallLength) + ")");
}

void ShowFeetAndInches(App& app, const YagiDesign& d) {
  std::vector<std::pair<const char*, float>> longOnes;
  for (const YagiDimension& v : YagiDimensions(d))
    if (Long(v.inches)) longOnes.emplace_back(v.label, v.inches);
  if (!longOnes.empty()) {
    const Config& c = app.config;
    const int top = 13;
    BWINDOW(app.platform, top, 4, top + static_cast<int>(longOnes.size()) - 1, 39, kDoubleFrame,
            c.fgColor, c.bgColor, kGrow, kNoShadow, color::kYellow, " Feet and Inches ");
    RestoreConfigColors(app);
    int row = top;
    for (const auto& [label, inches] : longOnes) {
      PrintAt(app, row, 4, label);                     // one column left of the design's, to fit
      const std::string text = FeetAndInches(inches);  // ends in the last column
      PrintAt(app, row++, 40 - static_cast<int>(text.size()), text);
    }
  }
  // Each director's third row is free in the spacing window.
  SetColors(app, 0, 7);
  for (int k = 2; k <= d.elements - 2; ++k) {
    const float length = d.directorLength[k - 1];
    const float spacing = d.directorSpacing[k - 1];
    if (!Long(length) && !Long(spacing)) continue;
    PrintAt(app, 7 + 3 * (k - 2), 44,
            "(" + FeetAndInches(length) + ", " + FeetAndInches(spacing) + ")");
  }
}

}  // namespace velmora
