// The analysis drawn in plain characters: the azimuth pattern as a polar
// plot and the SWR across the band as a bar chart. Every line is ASCII, so
// it prints alike on the program's screen and on a terminal.
#pragma once

#include <string>
#include <vector>

#include "antenna/core/nec_analysis.h"

namespace velmora {

// rows lines of cols characters (both odd work best): forward (phi = 0) at
// the top, the center '+', rings at -10 and -20 dB under the highest gain
// dotted, the pattern '*' with the outer edge at the highest gain.
std::vector<std::string> PolarPlot(const std::vector<NecPatternPoint>& pattern, int rows, int cols);

// The sweep's SWR as columns of '#', perPoint characters per frequency,
// from SWR 1 at the bottom to 3 at the top of rows lines ('^' where it runs
// past 3), with the scale on the left and the band's ends under it.
std::vector<std::string> SwrChart(const std::vector<NecSweepPoint>& sweep, int rows,
                                  int perPoint = 2);

}  // namespace velmora
