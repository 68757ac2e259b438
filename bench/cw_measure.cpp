// Measures recordings of keyed code, such as velmora-cw writes:
//
//   cw_measure speed FILE.wav WPM [OVERALL_WPM]   "PARIS " sent over and
//       over: the speed from the file's length and from the word starts
//   cw_measure lengths FILE.wav WPM [OVERALL_WPM]  every tone and gap
//       against its nominal length, and the drift over the whole file
//   cw_measure spectrum FILE.wav HZ [OFFSET_HZ]   the share of the energy
//       more than OFFSET_HZ (default 200) from the carrier at HZ
//
// WPM and OVERALL_WPM mean what they mean to velmora-cw. The exit status is
// 1 when a figure misses its goal: a speed off by 0.5 % or more, a length
// off by more than a sample, or off-carrier energy above -40 dB.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "code_measures.h"

namespace velmora {
namespace {

MorseTiming TimingFor(int argc, char** argv) {
  const int wpm = std::atoi(argv[3]);
  return argc > 4 ? MorseTimingFor(wpm, std::atoi(argv[4])) : PracticeTiming(wpm);
}

double OverallWpm(int argc, char** argv) {
  return std::atof(argv[argc > 4 ? 4 : 3]);
}

int Speed(const WavData& wav, const MorseTiming& t, double asked) {
  const std::vector<ToneSpan> spans = FindToneSpans(wav.samples, wav.sampleRate);
  const Nominal n = NominalSamples(t, wav.sampleRate);
  const double words = static_cast<double>(spans.size()) / 14;
  const double fromLength = 60.0 * wav.sampleRate * words / static_cast<double>(wav.samples.size());
  const ParisSpeed s = MeasureParis(spans, 0, n, wav.sampleRate, asked);
  const double lengthError = 100 * (fromLength / asked - 1);
  const double startsError = 100 * (s.wpm / asked - 1);
  std::printf(
      "%.0f wpm asked: %.0f words in %.3f s: %.4f wpm by the length (%+.4f %%); over %d words "
      "from the start of the first: %.4f wpm (%+.4f %%), the furthest word %.4f wpm\n",
      asked, words, static_cast<double>(wav.samples.size()) / wav.sampleRate, fromLength,
      lengthError, s.words, s.wpm, startsError, s.worstWordWpm);
  if (s.tonesPerWordOff)
    std::printf("  %d words without the 14 tones of PARIS\n", s.tonesPerWordOff);
  return std::fabs(lengthError) < 0.5 && std::fabs(startsError) < 0.5 && !s.tonesPerWordOff ? 0 : 1;
}

int Spectrum(const WavData& wav, double carrier, double offset) {
  const OffCarrier o = MeasureOffCarrier(wav.samples, wav.sampleRate, carrier, offset);
  std::printf(
      "energy more than %.0f Hz from %.0f Hz: %.1f dB of the whole; strongest 10 Hz band there: "
      "%.1f dB at %.0f Hz\n",
      offset, carrier, o.shareDb, o.worstBandDb, o.worstBandHz);
  return o.shareDb < -40 ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using namespace velmora;
  const std::string what = argc > 1 ? argv[1] : "";
  if (argc < 4 || (what != "speed" && what != "lengths" && what != "spectrum")) {
    std::fprintf(stderr,
                 "usage: cw_measure speed|lengths FILE.wav WPM [OVERALL_WPM]\n"
                 "       cw_measure spectrum FILE.wav HZ [OFFSET_HZ]\n");
    return 2;
  }
  WavData wav;
  std::string error;
  if (!ReadWavFile(argv[2], wav, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  if (what == "spectrum")
    return Spectrum(wav, std::atof(argv[3]), argc > 4 ? std::atof(argv[4]) : 200);
  if (what == "speed") return Speed(wav, TimingFor(argc, argv), OverallWpm(argc, argv));
  std::printf("%s, %d Hz:\n", argv[2], wav.sampleRate);
  const int failures =
      ReportLengths(FindToneSpans(wav.samples, wav.sampleRate), 0,
                    NominalSamples(TimingFor(argc, argv), wav.sampleRate), wav.sampleRate);
  std::printf(failures ? "SOME LENGTHS ARE OFF BY MORE THAN ONE SAMPLE\n"
                       : "every length within one sample of nominal, no drift\n");
  return failures ? 1 : 0;
}
