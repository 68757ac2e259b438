// velmora-antenna: the antenna calculators on the command line.
//
//   velmora-antenna yagi MHZ ELEMENTS | dipole MHZ | vertical MHZ
//                   [--nec FILE] [--analyze]
//
// Prints the design with the numbers the calculator screens show. --nec
// writes it as a NEC-2 input deck to FILE; --analyze runs nec2c on the deck
// (FILE, or YAGI.NEC, DIPOLE.NEC or VERTICAL.NEC in the working directory)
// and prints gain, front-to-back ratio, feed impedance, SWR, resonance, the
// SWR across the band and the azimuth pattern. Exit status: 0 when done; 1
// for a frequency outside the calculator's bands, or when the deck cannot be
// written or the analysis fails; 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "antenna/core/band_tables.h"
#include "antenna/core/length_text.h"
#include "antenna/core/nec_deck.h"
#include "antenna/core/nec_plots.h"
#include "antenna/core/nec_run.h"
#include "antenna/core/wire_length.h"
#include "antenna/core/yagi_design.h"
#include "base/number_text.h"

namespace {

using namespace velmora;

int Usage() {
  std::fprintf(stderr,
               "usage: velmora-antenna yagi MHZ ELEMENTS | dipole MHZ | vertical MHZ "
               "[--nec FILE] [--analyze]\n");
  return 2;
}

bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

void PrintYagi(const YagiDesign& d) {
  std::printf("Design Data for %s YAGI Beam\n", YagiRegion(d.frequency));
  std::printf("FREQUENCY IS %s MHZ\n", Trimmed(NumberText(d.frequency)).c_str());
  std::printf("TOTAL NUMBER OF ELEMENTS IS %s\n", Trimmed(NumberText(d.elements)).c_str());
  for (const YagiDimension& row : YagiDimensions(d))
    std::printf("%-24s%s\"%s\n", row.label, CutValue(row.inches).c_str(),
                FeetAndInchesNote(row.inches).c_str());
  for (int k = 2; k <= d.elements - 2; ++k) {
    std::printf("DIR No.%s LENGTH IS%s INCHES%s\n", Trimmed(NumberText(k)).c_str(),
                CutValue(d.directorLength[k - 1]).c_str(),
                FeetAndInchesNote(d.directorLength[k - 1]).c_str());
    std::printf("  SPACED%s INCHES FROM DIR No.%s%s\n", CutValue(d.directorSpacing[k - 1]).c_str(),
                Trimmed(NumberText(k - 1)).c_str(),
                FeetAndInchesNote(d.directorSpacing[k - 1]).c_str());
  }
  std::printf("OVERALL BEAM LENGTH IS%s INCHES%s\n", CutValue(d.overallLength).c_str(),
              FeetAndInchesNote(d.overallLength).c_str());
}

void PrintWire(const char* kind, const std::string& label, float megahertz, float feet) {
  std::printf("[%s]\n", label.c_str());
  std::printf("The length of your %s at %s MHz\n", kind, Trimmed(NumberText(megahertz)).c_str());
  std::printf("will need to be%s feet long.\n", CutValue(feet).c_str());
}

void PrintAnalysis(const NecModel& model, const NecAnalysis& a) {
  std::printf("\nNEC-2 analysis (nec2c)\n");
  for (const std::string& line : NecSummaryLines(a, model.directional))
    std::printf("%s\n", line.c_str());
  std::printf("\nSWR across the band\n");
  for (const std::string& line : SwrChart(a.sweep, 6)) std::printf("%s\n", line.c_str());
  std::printf("\nAzimuth pattern (forward up; rings at -10 and -20 dB)\n");
  for (const std::string& line : PolarPlot(a.pattern, 15, 31)) std::printf("  %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  std::string necFile;
  bool analyze = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--analyze") == 0) {
      analyze = true;
    } else if (std::strcmp(argv[i], "--nec") == 0) {
      if (++i >= argc) return Usage();
      necFile = argv[i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      return Usage();
    } else {
      words.push_back(argv[i]);
    }
  }
  if (words.empty()) return Usage();
  const std::string& kind = words[0];
  double mhz = 0;
  if (words.size() < 2 || !ParseNumber(words[1].c_str(), mhz) || !(mhz > 0)) return Usage();
  const float frequency = static_cast<float>(mhz);

  NecModel model;
  std::string deckName;
  if (kind == "yagi") {
    double elements = 0;
    if (words.size() != 3 || !ParseNumber(words[2].c_str(), elements) ||
        elements != static_cast<int>(elements) || elements < kMinYagiElements ||
        elements > kMaxYagiElements)
      return Usage();
    YagiDesign design;
    if (!DesignYagi(frequency, static_cast<int>(elements), design)) {
      std::fprintf(stderr, "velmora-antenna: no design for %s MHz\n", words[1].c_str());
      return 1;
    }
    PrintYagi(design);
    model = YagiModel(design);
    deckName = "YAGI.NEC";
  } else if (kind == "dipole" || kind == "vertical") {
    if (words.size() != 2) return Usage();
    const bool dipole = kind == "dipole";
    std::string label;
    if (!(dipole ? FindDipoleBand(frequency, label) : FindVerticalRegion(frequency, label))) {
      std::fprintf(stderr, "%s\n",
                   dipole ? "ENTRY OUT OF BAND EDGES, PLEASE CONSULT CHART"
                          : "ENTRY OUT OF HF SPECTRUM. PLEASE CONSULT CHART");
      return 1;
    }
    if (dipole) {
      PrintWire("1/2 WAVE DIPOLE", label, frequency, DipoleLengthFeet(frequency));
      model = DipoleModel(frequency);
      deckName = "DIPOLE.NEC";
    } else {
      PrintWire("1/4 WAVE VERTICAL", label, frequency, VerticalLengthFeet(frequency));
      model = VerticalModel(frequency);
      deckName = "VERTICAL.NEC";
    }
  } else {
    return Usage();
  }

  if (!necFile.empty()) deckName = necFile;
  if (!analyze) {
    if (necFile.empty()) return 0;
    std::string reason;
    if (!WriteNecDeck(deckName, model, reason)) {
      std::fprintf(stderr, "velmora-antenna: cannot write %s: %s\n", deckName.c_str(),
                   reason.c_str());
      return 1;
    }
    return 0;
  }
  const NecReport report = AnalyzeWithNec(model, deckName);
  if (!report.ok) {
    std::fflush(stdout);  // the design first, then what went wrong
    std::fprintf(stderr, "%s\n", report.notice.c_str());
    return 1;
  }
  PrintAnalysis(model, report.analysis);
  return 0;
}
