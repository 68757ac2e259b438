#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/core/length_text.h"
#include "antenna/core/nec_analysis.h"
#include "antenna/core/nec_deck.h"
#include "antenna/core/nec_output.h"
#include "antenna/core/nec_plots.h"
#include "antenna/core/nec_run.h"
#include "antenna/core/yagi_design.h"
#include "platform/files.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::TempDirTest;

// One card of a deck, its name and its fields.
struct Card {
  std::string name;
  std::vector<double> fields;
};

std::vector<Card> ReadDeck(const std::string& deck) {
  std::vector<Card> cards;
  std::istringstream in(deck);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Card card;
    words >> card.name;
    if (card.name == "CM") continue;
    for (double v; words >> v;) card.fields.push_back(v);
    cards.push_back(card);
  }
  return cards;
}

std::vector<Card> CardsNamed(const std::vector<Card>& cards, const std::string& name) {
  std::vector<Card> found;
  for (const Card& c : cards)
    if (c.name == name) found.push_back(c);
  return found;
}

YagiDesign Yagi(float mhz, int elements) {
  YagiDesign d;
  EXPECT_TRUE(DesignYagi(mhz, elements, d));
  return d;
}

TEST(AntennaNecDeck, YagiDeckReadBackMatchesTheDesign) {
  const YagiDesign d = Yagi(146, 5);
  const std::vector<Card> cards = ReadDeck(NecDeckText(YagiModel(d)));
  const std::vector<Card> wires = CardsNamed(cards, "GW");
  ASSERT_EQ(wires.size(), 5u);
  const double lengths[] = {d.reflectorLength, d.drivenLength, d.directorLength[0],
                            d.directorLength[1], d.directorLength[2]};
  const double spacings[] = {d.reflectorSpacing, d.directorSpacing[0], d.directorSpacing[1],
                             d.directorSpacing[2]};
  const double wavelength = 299.792458 / 146;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<double>& f = wires[i].fields;  // tag segs x1 y1 z1 x2 y2 z2 radius
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], i + 1.0);
    const int segments = static_cast<int>(f[1]);
    EXPECT_EQ(segments % 2, 1);
    const double length = std::hypot(f[5] - f[2], f[6] - f[3], f[7] - f[4]);
    EXPECT_NEAR(length, lengths[i] * 0.0254, 1e-5);
    EXPECT_NEAR(f[3], -f[6], 1e-9);              // centered on the boom
    EXPECT_NEAR(f[8], 3.0 / 32 * 0.0254, 1e-7);  // 3/16-inch tube
    EXPECT_LT(length / segments, wavelength / 10);
    EXPECT_GT(length / segments, 4 * f[8]);
    if (i > 0) {
      EXPECT_NEAR(f[2] - wires[i - 1].fields[2], spacings[i - 1] * 0.0254, 1e-5);
    }
  }
  const std::vector<Card> ex = CardsNamed(cards, "EX");
  ASSERT_EQ(ex.size(), 1u);
  EXPECT_EQ(ex[0].fields[0], 0);                             // voltage source
  EXPECT_EQ(ex[0].fields[1], 2);                             // the driven element
  EXPECT_EQ(ex[0].fields[2], (wires[1].fields[1] + 1) / 2);  // its center segment
  const std::vector<Card> fr = CardsNamed(cards, "FR");
  ASSERT_EQ(fr.size(), 3u);
  EXPECT_EQ(fr[0].fields[1], 11);  // the band
  EXPECT_NEAR(fr[0].fields[4], 144, 1e-9);
  EXPECT_NEAR(fr[0].fields[4] + 10 * fr[0].fields[5], 148, 1e-6);
  EXPECT_EQ(fr[1].fields[1], 21);  // where to look for the resonance
  EXPECT_NEAR(fr[1].fields[4], 146 * 0.8, 1e-6);
  EXPECT_NEAR(fr[1].fields[4] + 20 * fr[1].fields[5], 146 * 1.2, 1e-6);
  EXPECT_EQ(fr[2].fields[1], 1);  // the design frequency
  EXPECT_NEAR(fr[2].fields[4], 146, 1e-9);
  const std::vector<Card> rp = CardsNamed(cards, "RP");
  ASSERT_EQ(rp.size(), 1u);
  EXPECT_EQ(rp[0].fields[4], 90);  // the azimuth plane
  EXPECT_EQ((rp[0].fields[2] - 1) * rp[0].fields[7], 360);
  EXPECT_TRUE(CardsNamed(cards, "GN").empty());  // free space
  EXPECT_EQ(CardsNamed(cards, "LD")[0].fields[0], 5);
  EXPECT_EQ(cards.back().name, "EN");
}

TEST(AntennaNecDeck, WireAntennasAndTheirSurroundings) {
  struct Case {
    NecModel model;
    std::size_t wires;
    double feetLong;  // the radiator
    bool ground;
    double sweepLow, sweepHigh;
  };
  const Case cases[] = {
      {DipoleModel(7.15f), 1, 468 / 7.15, false, 7.0, 7.3},
      {VerticalModel(14.2f), 5, 234 / 14.2, true, 14.0, 14.35},
      // 60 meters is swept across its segment and all its channels.
      {DipoleModel(5.36f), 1, 468 / 5.36, false, 5.3306, 5.4064},
      // Outside the bands: 2 percent either side.
      {VerticalModel(12.0f), 5, 234 / 12.0, true, 11.76, 12.24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model.comment);
    const std::vector<Card> cards = ReadDeck(NecDeckText(c.model));
    const std::vector<Card> wires = CardsNamed(cards, "GW");
    ASSERT_EQ(wires.size(), c.wires);
    const std::vector<double>& f = wires[0].fields;
    EXPECT_NEAR(std::hypot(f[5] - f[2], f[6] - f[3], f[7] - f[4]), c.feetLong * 0.3048, 1e-4);
    EXPECT_NEAR(f[8], 1.628e-3 / 2, 1e-9);  // #14 wire
    EXPECT_EQ(CardsNamed(cards, "GN").size(), c.ground ? 1u : 0u);
    EXPECT_EQ(CardsNamed(cards, "LD")[0].fields[4], 5.8e7);  // copper
    const Card fr = CardsNamed(cards, "FR")[0];
    EXPECT_NEAR(fr.fields[4], c.sweepLow, 1e-5);
    EXPECT_NEAR(fr.fields[4] + (fr.fields[1] - 1) * fr.fields[5], c.sweepHigh, 1e-4);
    const Card ex = CardsNamed(cards, "EX")[0];
    EXPECT_EQ(ex.fields[1], 1);
    // The dipole is fed at its center, the vertical at its base where the
    // radials meet it.
    EXPECT_EQ(ex.fields[2], c.ground ? 1 : (f[1] + 1) / 2);
    for (std::size_t i = 1; i < wires.size(); ++i) {
      EXPECT_EQ(wires[i].fields[4], f[4]);  // the radials start at the base
      EXPECT_EQ(wires[i].fields[7], f[4]);  // and stay level
    }
  }
}

TEST(AntennaNecDeck, SegmentCountsKeepNecsRules) {
  const struct {
    double length, wavelength, radius;
  } cases[] = {
      {1.0, 2.0, 0.0024},      // a 2-meter element: about 40 per wavelength
      {10.6, 21.1, 0.0127},    // a 20-meter element of 1-inch tube
      {0.33, 0.69, 0.0024},    // a 70-centimeter element: four radii bound it
      {0.05, 0.69, 0.0024},    // shorter than a tenth of a wavelength
      {20.0, 40.0, 0.000814},  // #14 wire on 40 meters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const int n = NecSegments(c.length, c.wavelength, c.radius);
    EXPECT_EQ(n % 2, 1);
    EXPECT_LT(c.length / n, c.wavelength / 10 + 1e-12);
    if (c.length > 4 * c.radius * 3) {
      EXPECT_GE(c.length / n, 4 * c.radius);
    }
  }
}

TEST(AntennaNecDeck, WrittenInOneStepOverTheOldDeck) {
  char pattern[] = "/tmp/velmora-deck-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/YAGI.NEC";
  std::string reason;
  ASSERT_TRUE(WriteNecDeck(path, DipoleModel(7.15f), reason)) << reason;
  ASSERT_TRUE(WriteNecDeck(path, YagiModel(Yagi(146, 3)), reason)) << reason;
  EXPECT_EQ(ReadWholeFile(path).value_or(""), NecDeckText(YagiModel(Yagi(146, 3))));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pattern),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_FALSE(
      WriteNecDeck(std::string(pattern) + "/missing/YAGI.NEC", DipoleModel(7.15f), reason));
  EXPECT_FALSE(reason.empty());
  std::filesystem::remove_all(pattern);
}

// The 3-element 146 MHz Yagi's deck with 5-point sweeps and a 30-degree
// pattern, and what nec2c printed for it.
constexpr const char* kStoredDeck = VELMORA_SOURCE_DIR "/tests/antenna/core/data/yagi146_3.nec";
constexpr const char* kStoredOutput = VELMORA_SOURCE_DIR "/tests/antenna/core/data/yagi146_3.out";

NecModel StoredModel() {
  NecModel m = YagiModel(Yagi(146, 3));
  m.sweepPoints = 5;
  m.resonancePoints = 5;
  m.patternStepDegrees = 30;
  return m;
}

TEST(AntennaNecOutput, StoredRunReadInFull) {
  // The stored deck is the program's own, narrowed to keep the output small.
  std::string deck = NecDeckText(StoredModel());
  EXPECT_EQ(ReadWholeFile(kStoredDeck).value_or(""), deck);

  NecOutput out;
  std::string reason;
  ASSERT_TRUE(ParseNecOutput(ReadWholeFile(kStoredOutput).value_or(""), out, reason)) << reason;
  ASSERT_EQ(out.impedances.size(), 11u);
  const NecImpedance expected[] = {
      {144, 23.761, 2.8236},    {145, 22.653, 11.363}, {146, 21.556, 20.546},
      {147, 20.613, 30.430},    {148, 19.988, 41.042}, {116.8, 28.530, -186.31},
      {131.4, 23.621, -90.433}, {146, 21.556, 20.546}, {160.6, 85.927, 184.91},
      {175.2, 193.59, 247.70},  {146, 21.556, 20.546}};
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_NEAR(out.impedances[i].megahertz, expected[i].megahertz, 1e-9) << i;
    EXPECT_NEAR(out.impedances[i].resistance, expected[i].resistance, 1e-9) << i;
    EXPECT_NEAR(out.impedances[i].reactance, expected[i].reactance, 1e-9) << i;
  }
  ASSERT_EQ(out.pattern.size(), 13u);
  EXPECT_EQ(out.patternMhz, 146);
  EXPECT_EQ(out.pattern[0].phi, 0);
  EXPECT_EQ(out.pattern[0].totalGainDb, 9.07);
  EXPECT_EQ(out.pattern[3].totalGainDb, -999.99);  // along the elements
  EXPECT_EQ(out.pattern[6].phi, 180);
  EXPECT_EQ(out.pattern[6].totalGainDb, -3.06);
  EXPECT_EQ(out.pattern[12].theta, 90);

  NecAnalysis a;
  ASSERT_TRUE(AnalyzeNecOutput(StoredModel(), out, a, reason)) << reason;
  EXPECT_DOUBLE_EQ(a.gainDbi, 9.07);
  ASSERT_TRUE(a.frontToBackDb);
  EXPECT_NEAR(*a.frontToBackDb, 12.13, 1e-9);
  EXPECT_NEAR(a.feed.resistance, 21.556, 1e-9);
  EXPECT_NEAR(a.swr, SwrFor(21.556, 20.546), 1e-12);
  EXPECT_TRUE(a.needsMatching);
  // X stays above 0 across the band; it crosses between 131.4 and 146.
  ASSERT_TRUE(a.resonanceMhz);
  EXPECT_NEAR(*a.resonanceMhz, 131.4 + 14.6 * 90.433 / (90.433 + 20.546), 1e-9);
  ASSERT_EQ(a.sweep.size(), 5u);
  EXPECT_EQ(a.sweep[4].megahertz, 148);
  const std::vector<std::string> lines = NecSummaryLines(a, true);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Needs a matching network: feed impedance 21.6 + j20.5 ohms"),
            lines.end());
}

TEST(AntennaNecOutput, BrokenOrShortOutputIsRefused) {
  NecOutput out;
  std::string reason;
  for (const char* text : {"", "garbage\n", "  FREQUENCY : 1.4E+01 MHz\n"}) {
    EXPECT_FALSE(ParseNecOutput(text, out, reason)) << text;
    EXPECT_FALSE(reason.empty());
  }
  // A run cut off before the pattern has no analysis.
  std::string text = ReadWholeFile(kStoredOutput).value_or("");
  text.resize(text.find("RADIATION PATTERNS"));
  ASSERT_TRUE(ParseNecOutput(text, out, reason));
  NecAnalysis a;
  EXPECT_FALSE(AnalyzeNecOutput(StoredModel(), out, a, reason));
}

TEST(AntennaNecAnalysis, ResonanceSwrAndMatching) {
  const struct {
    std::vector<NecImpedance> wide;  // the resonance sweep
    NecImpedance design;
    double resonance;  // 0: none
    bool matching;
  } cases[] = {
      {{{13.0, 60, -20}, {15.0, 70, 20}}, {14.1, 65, 0}, 14.0, false},
      {{{6.0, 70, -40}, {7.0, 72, -10}, {8.0, 73, 30}}, {7.1, 72, -10}, 7.25, false},
      // Only a downward crossing (parallel resonance): taken as it is.
      {{{120, 20, 300}, {170, 900, -100}}, {146, 25, 20}, 157.5, true},
      // Both: the upward one, though the other lies nearer.
      {{{100, 9, -50}, {110, 9, 50}, {140, 900, -50}, {150, 900, -60}}, {146, 10, 0}, 105, true},
      {{{40, 10, 5}, {60, 12, 40}}, {50, 11, 20}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resonance);
    NecModel model;
    model.sweepPoints = 1;
    model.resonancePoints = static_cast<int>(c.wide.size());
    model.designMhz = c.design.megahertz;
    NecOutput out;
    out.impedances.push_back(c.design);
    out.impedances.insert(out.impedances.end(), c.wide.begin(), c.wide.end());
    out.impedances.push_back(c.design);
    out.pattern = {{90, 0, 2.1}, {90, 180, 2.1}};
    NecAnalysis a;
    std::string reason;
    ASSERT_TRUE(AnalyzeNecOutput(model, out, a, reason)) << reason;
    EXPECT_EQ(a.resonanceMhz.has_value(), c.resonance != 0);
    if (c.resonance) {
      EXPECT_NEAR(*a.resonanceMhz, c.resonance, 1e-9);
    }
    EXPECT_EQ(a.needsMatching, c.matching);
    EXPECT_FALSE(a.frontToBackDb);
  }
  EXPECT_NEAR(SwrFor(50, 0), 1.0, 1e-12);
  EXPECT_NEAR(SwrFor(100, 0), 2.0, 1e-12);
  EXPECT_NEAR(SwrFor(25, 0), 2.0, 1e-12);
  EXPECT_TRUE(std::isinf(SwrFor(0, 50)));
}

TEST(AntennaNecPlots, PolarPlotAndSwrChartShapes) {
  // A pattern strong forward and 20 dB down backward.
  std::vector<NecPatternPoint> pattern;
  for (int phi = 0; phi <= 360; phi += 10)
    pattern.push_back(
        {90, static_cast<double>(phi), 10 - 20 * (1 - std::cos(phi * M_PI / 180)) / 2});
  const std::vector<std::string> plot = PolarPlot(pattern, 11, 21);
  ASSERT_EQ(plot.size(), 11u);
  for (const std::string& row : plot) EXPECT_EQ(row.size(), 21u);
  EXPECT_EQ(plot[5][10], '+');
  EXPECT_EQ(plot[0][10], '*');   // the highest gain at the top edge
  EXPECT_EQ(plot[10][10], '|');  // nothing reaches the bottom edge
  EXPECT_EQ(plot[7][10], '*');   // -20 dB: a third of the way out behind

  const std::vector<NecSweepPoint> sweep = {{14.0, 1.0}, {14.1, 2.0}, {14.2, 5.0}};
  const std::vector<std::string> chart = SwrChart(sweep, 4, 2);
  ASSERT_EQ(chart.size(), 5u);
  EXPECT_EQ(chart[0], "3.0|    ^^");
  EXPECT_EQ(chart[1], "   |    ##");
  EXPECT_EQ(chart[2], "   |  ####");
  EXPECT_EQ(chart[3], "1.0|######");
  EXPECT_EQ(chart[4].substr(0, 6), "    14");
}

TEST(AntennaLengthText, FeetAndInchesAboveAHundredInches) {
  const struct {
    float inches;
    const char* note;
  } cases[] = {{117.1f, " (9 FT 9.1 IN)"},
               {100.0f, ""},
               {100.04f, " (8 FT 4.0 IN)"},
               {143.97f, " (12 FT 0.0 IN)"},
               {414.7f, " (34 FT 6.7 IN)"},
               {70.3f, ""},
               {-140.0f, ""}};
  for (const auto& c : cases) EXPECT_EQ(FeetAndInchesNote(c.inches), c.note) << c.inches;
}

// Runs of nec2c and of stand-ins for it, in a directory of their own.
class AntennaNecRun : public TempDirTest {
 protected:
  void TearDown() override {
    ::setenv("PATH", path_.c_str(), 1);
    TempDirTest::TearDown();
  }
  // A stand-in program that runs the shell script.
  std::string StandIn(const std::string& script) {
    // The scripts name their commands in full: PATH may be empty.
    const std::string name = (dir_ / "nec2c").string();
    WriteFile("nec2c", "#!/bin/sh\n" + script + "\n");
    ::chmod(name.c_str(), 0755);
    return name;
  }
  std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
};

TEST_F(AntennaNecRun, RealNec2cAnalyzesTheFiveElementYagi) {
  if (FindProgram("nec2c").empty()) GTEST_SKIP() << "nec2c is not installed";
  const NecModel model = YagiModel(Yagi(146, 5));
  const NecReport report = AnalyzeWithNec(model, "YAGI.NEC");
  ASSERT_TRUE(report.ok) << report.notice;
  EXPECT_EQ(ReadFile("YAGI.NEC"), NecDeckText(model));
  const NecAnalysis& a = report.analysis;
  EXPECT_GT(a.gainDbi, 8);  // a 5-element beam in free space
  EXPECT_LT(a.gainDbi, 13);
  ASSERT_TRUE(a.frontToBackDb);
  EXPECT_GT(*a.frontToBackDb, 6);
  EXPECT_EQ(a.sweep.size(), 11u);
  EXPECT_EQ(a.pattern.size(), 181u);
  ASSERT_TRUE(a.resonanceMhz);
  EXPECT_GT(*a.resonanceMhz, 146 * 0.8);
  EXPECT_GT(a.feed.resistance, 5);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);  // the output file is gone
}

TEST_F(AntennaNecRun, MissingFailingOrSlowNec2cIsOneLine) {
  const std::string empty = (dir_ / "bin").string();
  std::filesystem::create_directory(empty);
  ::setenv("PATH", empty.c_str(), 1);
  NecReport report = AnalyzeWithNec(DipoleModel(7.15f), "DIPOLE.NEC");
  EXPECT_FALSE(report.ok);
  EXPECT_EQ(report.notice,
            "NEC-2 analysis needs nec2c, which is not installed (Debian package nec2c).");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DIPOLE.NEC"));

  const struct {
    const char* script;
    const char* notice;
  } cases[] = {
      {"exit 3", "NEC-2 analysis failed: nec2c ended with status 3."},
      {"kill -9 $$", "NEC-2 analysis failed: nec2c was stopped by a signal."},
      {"exit 0", "NEC-2 analysis failed: nec2c left no output."},
      {"echo nonsense > \"$4\"",
       "NEC-2 analysis failed: no antenna input parameters in "
       "nec2c's output."},
      {"exec /bin/sleep 30", "NEC-2 analysis stopped: nec2c took longer than 0.3 seconds."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    NecRunOptions options;
    options.program = StandIn(c.script);
    options.timeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    report = AnalyzeWithNec(DipoleModel(7.15f), "DIPOLE.NEC", options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.notice, c.notice);
    EXPECT_EQ(report.notice.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora
