#include "antenna/core/nec_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <span>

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

// The X = 0 crossing nearest the design frequency, interpolated between the
// two points around it; a crossing upward (series resonance) before one
// downward.
std::optional<double> Resonance(std::span<const NecImpedance> sweep, double design) {
  std::optional<double> best[2];  // upward, downward
  for (std::size_t i = 1; i < sweep.size(); ++i) {
    const NecImpedance& a = sweep[i - 1];
    const NecImpedance& b = sweep[i];
    const bool up = a.reactance < 0 && b.reactance >= 0;
    const bool down = a.reactance >= 0 && b.reactance < 0;
    if (!up && !down) continue;
    const double t = a.reactance / (a.reactance - b.reactance);
    const double f = a.megahertz + t * (b.megahertz - a.megahertz);
    std::optional<double>& slot = best[up ? 0 : 1];
    if (!slot || std::fabs(f - design) < std::fabs(*slot - design)) slot = f;
  }
  return best[0] ? best[0] : best[1];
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
  const std::size_t resonancePoints = static_cast<std::size_t>(model.resonancePoints);
  if (out.impedances.size() != sweepPoints + resonancePoints + 1 || out.pattern.empty()) {
    reason = "nec2c's output lacks the sweeps or the pattern";
    return false;
  }
  for (std::size_t i = 0; i < sweepPoints; ++i) {
    const NecImpedance& z = out.impedances[i];
    a.sweep.push_back({z.megahertz, SwrFor(z.resistance, z.reactance)});
  }
  a.resonanceLowMhz = model.resonanceLowMhz;
  a.resonanceHighMhz = model.resonanceHighMhz;
  a.resonanceMhz =
      Resonance(std::span(out.impedances).subspan(sweepPoints, resonancePoints), model.designMhz);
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
  lines.push_back("Feed impedance at " + Format("%.4g MHz: ", a.designMhz) + ImpedanceText(a.feed));
  lines.push_back(Format("SWR to 50 ohms: %.2f", a.swr));
  if (a.resonanceMhz)
    lines.push_back(
        Format("Resonance (X = 0): %.4f MHz, designed for %.4f MHz", *a.resonanceMhz, a.designMhz));
  else
    lines.push_back(Format("Resonance (X = 0): none from %.4g to %.4g MHz", a.resonanceLowMhz,
                           a.resonanceHighMhz));
  if (a.needsMatching)
    lines.push_back("Needs a matching network: feed impedance " + ImpedanceText(a.feed));
  return lines;
}

}  // namespace velmora
