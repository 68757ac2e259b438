#include "antenna/core/nec_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace velmora {

namespace {

// The gain toward phi, from the pattern point nearest it.
double GainToward(const std::vector<NecPatternPoint>& pattern, double phi) {
  double best = pattern.front().totalGainDb;
  double nearest = 1e9;
  for (const NecPatternPoint& p : pattern) {
    const double off = std::fabs(std::remainder(p.phi - phi, 360.0));
    if (off < nearest) {
      nearest = off;
      best = p.totalGainDb;
    }
  }
  return best;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

std::string ImpedanceText(const NecImpedance& z) {
  return Format("%.1f ", z.resistance) + (z.reactance < 0 ? "- " : "+ ") +
         Format("j%.1f ohms", std::fabs(z.reactance));
}

}  // namespace

double SwrFor(double resistance, double reactance, double lineImpedance) {
  const std::complex<double> z(resistance, reactance);
  const double gamma = std::abs((z - lineImpedance) / (z + lineImpedance));
  if (!(gamma < 1)) return INFINITY;
  return (1 + gamma) / (1 - gamma);
}

bool AnalyzeNecOutput(const NecModel& model, const NecOutput& out, NecAnalysis& a,
                      std::string& reason) {
  a = NecAnalysis{};
  a.designMhz = model.designMhz;
  const std::size_t sweepPoints = static_cast<std::size_t>(model.sweepPoints);
  if (out.impedances.size() < sweepPoints + 1 || out.pattern.empty()) {
    reason = "nec2c's output lacks the sweep or the pattern";
    return false;
  }
  for (std::size_t i = 0; i < sweepPoints; ++i) {
    const NecImpedance& z = out.impedances[i];
    a.sweep.push_back({z.megahertz, SwrFor(z.resistance, z.reactance)});
    if (i > 0 && !a.resonanceMhz) {
      const NecImpedance& before = out.impedances[i - 1];
      if ((before.reactance < 0) != (z.reactance < 0) || z.reactance == 0) {
        const double t = before.reactance / (before.reactance - z.reactance);
        a.resonanceMhz = before.megahertz + t * (z.megahertz - before.megahertz);
      }
    }
  }
  if (!a.resonanceMhz && out.impedances[0].reactance == 0)
    a.resonanceMhz = out.impedances[0].megahertz;
  a.feed = out.impedances.back();
  a.swr = SwrFor(a.feed.resistance, a.feed.reactance);
  a.needsMatching = !(a.swr <= kMatchingSwr);
  a.pattern = out.pattern;
  a.gainDbi = out.pattern.front().totalGainDb;
  for (const NecPatternPoint& p : out.pattern) a.gainDbi = std::max(a.gainDbi, p.totalGainDb);
  if (model.directional) a.frontToBackDb = GainToward(a.pattern, 0) - GainToward(a.pattern, 180);
  return true;
}

std::vector<std::string> NecSummaryLines(const NecAnalysis& a, bool directional) {
  std::vector<std::string> lines;
  lines.push_back(Format("Forward gain: %.2f dBi", a.gainDbi));
  if (directional && a.frontToBackDb)
    lines.push_back(Format("Front-to-back ratio: %.2f dB", *a.frontToBackDb));
  lines.push_back("Feed impedance at " + Format("%.4g MHz: ", a.designMhz) +
                  ImpedanceText(a.feed));
  lines.push_back(Format("SWR to 50 ohms: %.2f", a.swr));
  if (a.resonanceMhz)
    lines.push_back(Format("Resonance (X = 0): %.4f MHz, designed for %.4f MHz", *a.resonanceMhz,
                           a.designMhz));
  else
    lines.push_back(Format("Resonance (X = 0): not within the sweep, %.4f to %.4f MHz",
                           a.sweep.front().megahertz, a.sweep.back().megahertz));
  if (a.needsMatching) lines.push_back("Needs a matching network: feed impedance " +
                                       ImpedanceText(a.feed));
  return lines;
}

}  // namespace velmora
