// What the figures of a NEC-2 run say about a design: gain, front-to-back
// ratio, the feed and its match to 50-ohm line, and where it resonates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "antenna/core/nec_deck.h"
#include "antenna/core/nec_output.h"

namespace velmora {

constexpr double kLineImpedance = 50.0;
// Above this SWR at the design frequency the feed wants a matching network.
constexpr double kMatchingSwr = 2.0;

struct NecSweepPoint {
  double megahertz = 0;
  double swr = 0;
};

struct NecAnalysis {
  double designMhz = 0;
  NecImpedance feed;  // at the design frequency
  double swr = 0;
  double gainDbi = 0;                   // the pattern's highest total gain
  std::optional<double> frontToBackDb;  // directional designs only
  // Where X crosses 0 going up (or, failing that, either way) nearest the
  // design frequency, in the wider sweep.
  std::optional<double> resonanceMhz;
  double resonanceLowMhz = 0;  // that sweep's ends
  double resonanceHighMhz = 0;
  std::vector<NecSweepPoint> sweep;
  std::vector<NecPatternPoint> pattern;
  bool needsMatching = false;
};

double SwrFor(double resistance, double reactance, double lineImpedance = kLineImpedance);

// The analysis from nec2c's parsed output of a deck written by NecDeckText
// for model. False with the reason when the output lacks what the deck asks.
bool AnalyzeNecOutput(const NecModel& model, const NecOutput& output, NecAnalysis& analysis,
                      std::string& reason);

// The figures as lines of text, as the command-line tool prints them.
std::vector<std::string> NecSummaryLines(const NecAnalysis& analysis, bool directional);

}  // namespace velmora
