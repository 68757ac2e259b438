#include "antenna/core/nec_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace velmora {

namespace {

constexpr double kPlotRangeDb = 30;  // the center of the plot
constexpr double kSwrTop = 3.0;

void Put(std::vector<std::string>& grid, double fraction, double degrees, char c) {
  const int rows = static_cast<int>(grid.size());
  const int cols = static_cast<int>(grid[0].size());
  const double angle = degrees * std::numbers::pi / 180;
  const int row =
      static_cast<int>(std::lround((rows - 1) / 2.0 * (1 - fraction * std::cos(angle))));
  const int col =
      static_cast<int>(std::lround((cols - 1) / 2.0 * (1 + fraction * std::sin(angle))));
  if (row >= 0 && row < rows && col >= 0 && col < cols) grid[row][col] = c;
}

double Fraction(double gainDb, double highest) {
  return std::clamp((gainDb - highest + kPlotRangeDb) / kPlotRangeDb, 0.0, 1.0);
}

}  // namespace

std::vector<std::string> PolarPlot(const std::vector<NecPatternPoint>& pattern, int rows,
                                   int cols) {
  std::vector<std::string> grid(rows, std::string(cols, ' '));
  if (pattern.empty() || rows < 3 || cols < 3) return grid;
  for (int r = 0; r < rows; ++r) grid[r][(cols - 1) / 2] = '|';
  grid[(rows - 1) / 2] = std::string(cols, '-');
  for (double ring : {1.0 / 3, 2.0 / 3})
    for (int d = 0; d < 360; d += 4) Put(grid, ring, d, '.');
  double highest = pattern.front().totalGainDb;
  for (const NecPatternPoint& p : pattern) highest = std::max(highest, p.totalGainDb);
  // Between two directions the gain is drawn in steps of a degree, so the
  // trace has no gaps where the plot is wide.
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    const NecPatternPoint& a = pattern[i];
    const NecPatternPoint& b = pattern[i + 1];
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(b.phi - a.phi))));
    for (int s = 0; s <= steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      const double gain = a.totalGainDb + t * (b.totalGainDb - a.totalGainDb);
      Put(grid, Fraction(gain, highest), a.phi + t * (b.phi - a.phi), '*');
    }
  }
  if (pattern.size() == 1)
    Put(grid, Fraction(pattern[0].totalGainDb, highest), pattern[0].phi, '*');
  grid[(rows - 1) / 2][(cols - 1) / 2] = '+';
  return grid;
}

std::vector<std::string> SwrChart(const std::vector<NecSweepPoint>& sweep, int rows, int perPoint) {
  std::vector<std::string> lines;
  if (sweep.empty() || rows < 2) return lines;
  for (int r = 0; r < rows; ++r) {
    // This line holds the bars that pass lowest; the bottom line holds all.
    const double lowest = 1 + (kSwrTop - 1) * (rows - r - 1) / rows;
    char scale[8];
    std::snprintf(scale, sizeof scale, "%s|", r == 0 ? "3.0" : r == rows - 1 ? "1.0" : "   ");
    std::string line = scale;
    for (const NecSweepPoint& p : sweep) {
      char c = p.swr > lowest || r == rows - 1 ? '#' : ' ';
      if (r == 0 && p.swr > kSwrTop) c = '^';
      line.append(static_cast<std::size_t>(std::max(perPoint, 1)), c);
    }
    lines.push_back(line);
  }
  char ends[96];
  std::snprintf(ends, sizeof ends, "%.4g", sweep.front().megahertz);
  std::string foot = std::string("    ") + ends;
  std::snprintf(ends, sizeof ends, "%.4g MHz", sweep.back().megahertz);
  const std::size_t width = 4 + static_cast<std::size_t>(std::max(perPoint, 1)) * sweep.size();
  const std::string right = ends;
  if (foot.size() + 1 + right.size() <= width)
    foot += std::string(width - foot.size() - right.size(), ' ');
  else
    foot += " ";
  lines.push_back(foot + right);
  return lines;
}

}  // namespace velmora
