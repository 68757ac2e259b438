// Scrolls one document a line at a time in the reader and in the system's
// pager, each on its own 80 x 25 pseudo-terminal read by a terminal
// emulator, and compares the bytes written and the time taken per line.
// The pager gets the same text as a plain file (LF line ends); each step is
// the Down key as the program asked the terminal to send it.
//
//   scroll_vs_pager [--steps N] [--pager PATH] [--document PATH] [--env NAME=value]
//                   [--reader PATH]
//
// --env gives the reader a setting (VELMORA_MARGINS=off, say); --reader runs
// another build of the program (an older one, to compare).
//
// The time of a step runs from the key to the read of the last byte of the
// answer, the terminal emulator's work left out.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/pty_harness.h"
#include "platform/terminal/cp437.h"

namespace {

using velmora::e2e::PtyTerminal;
using velmora::e2e::TerminalOptions;
using Clock = std::chrono::steady_clock;

struct Steps {
  std::vector<double> bytes;
  std::vector<double> micros;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Sends a key and reads the answer until nothing more has come for a while.
void Step(PtyTerminal& term, const std::string& key, Steps& steps) {
  const std::size_t before = term.BytesReceived();
  const auto sent = Clock::now();
  term.Send(key);
  auto last = sent;
  std::size_t seen = before;
  for (;;) {
    term.Pump(1);
    const auto now = Clock::now();
    if (term.BytesReceived() != seen) {
      seen = term.BytesReceived();
      last = term.LastReadAt();  // the emulator's own work is not the program's
    }
    const auto waited = now - (seen == before ? sent : last);
    if (waited > std::chrono::milliseconds(seen == before ? 2000 : 40)) break;
  }
  steps.bytes.push_back(static_cast<double>(seen - before));
  steps.micros.push_back(std::chrono::duration<double, std::micro>(last - sent).count());
}

// The Down key in the form the program asked for: application cursor keys
// when it switched the keypad on.
std::string DownKey(const PtyTerminal& term) {
  return term.Output().find("\x1b[?1h") != std::string::npos ? "\x1bOB" : "\x1b[B";
}

std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The glyphs of a stretch of a row, blanks at its end left off.
std::string CellsOf(const PtyTerminal& term, int row, int firstCol, int lastCol) {
  std::string text;
  for (int col = firstCol; col <= lastCol; ++col) text += term.Cell(row, col).text;
  return RightTrimmed(text);
}

// Bytes with the escape and control characters made visible.
std::string Escaped(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c == 0x1b) {
      shown += "\\e";
    } else if (c < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      shown += code;
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  return shown;
}

void Report(const char* name, const Steps& s) {
  std::printf("%-8s bytes/line: median %6.1f  mean %6.1f   us/line: median %7.1f  mean %7.1f\n",
              name, Median(s.bytes), Mean(s.bytes), Median(s.micros), Mean(s.micros));
}

}  // namespace

int main(int argc, char** argv) {
  int stepCount = 200;
  std::string pager = "/usr/bin/less";
  std::string document = std::string(VELMORA_SOURCE_DIR) + "/data/ACDC.CHP";
  std::vector<std::string> readerEnv;
  std::string readerBinary;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--steps") stepCount = std::atoi(argv[i + 1]);
    if (flag == "--pager") pager = argv[i + 1];
    if (flag == "--document") document = argv[i + 1];
    if (flag == "--env") readerEnv.push_back(argv[i + 1]);
    if (flag == "--reader") readerBinary = argv[i + 1];
  }
  std::ifstream in(document, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  if (text.empty()) {
    std::fprintf(stderr, "cannot read %s\n", document.c_str());
    return 1;
  }
  // The pager reads UTF-8: each code page byte as the glyph the reader shows.
  std::string plain;
  for (char c : text)
    if (c == '\n')
      plain.push_back(c);
    else if (c != '\r')
      velmora::AppendCp437Glyph(plain, static_cast<std::uint8_t>(c));

  // The reader: Textbook > the first chapter, as a user opens it.
  TerminalOptions readerOptions;
  readerOptions.env = readerEnv;
  readerOptions.binary = readerBinary;
  PtyTerminal reader(readerOptions);
  reader.WriteFile("VELMORA.CFG",
                   "\"\",\"\",\"Super Ham\",15,1\r\n\"EGA\",\"LPT1:\",\"NOVICE\"\r\n"
                   "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n");
  reader.WriteFile("ACDC.CHP", text);
  if (!reader.Start() || !reader.WaitForText("MAIN MENU") || !reader.WaitForQuiet()) {
    std::fprintf(stderr, "the reader did not start\n");
    return 1;
  }
  reader.Send("\x1b[C\r");
  if (!reader.WaitForText("AC/DC THEORY") || !reader.WaitForQuiet()) return 1;
  reader.Send("\r");
  if (!reader.WaitForText("ESCape to EXIT") || !reader.WaitForQuiet()) {
    std::fprintf(stderr, "the document did not open\n");
    return 1;
  }

  TerminalOptions pagerOptions;
  pagerOptions.binary = pager;
  pagerOptions.args = {"DOCUMENT.TXT"};
  pagerOptions.env = {"LESS", "LESSHISTFILE=-", "LESSOPEN", "LESSCLOSE"};
  PtyTerminal paging(pagerOptions);
  paging.WriteFile("DOCUMENT.TXT", plain);
  if (!paging.Start() || !paging.WaitForQuiet(300)) {
    std::fprintf(stderr, "the pager did not start\n");
    return 1;
  }

  // Turn about, so both meet the same load.
  Steps readerSteps, pagerSteps;
  const std::string readerDown = DownKey(reader), pagerDown = DownKey(paging);
  for (int i = 0; i < stepCount; ++i) {
    Step(reader, readerDown, readerSteps);
    Step(paging, pagerDown, pagerSteps);
  }

  // Both show the same lines: the reader's text rows against the pager's.
  int differing = 0;
  // The window's text rows are those its left frame line runs beside.
  for (int row = 1; reader.Cell(row + 4, 3).codePoint == U'\u2551'; ++row) {
    const std::string shown = CellsOf(reader, row + 4, 5, 76);
    const std::string paged = CellsOf(paging, row, 1, 80);
    if (shown != paged) {
      if (differing == 0)
        std::printf("row %d differs:\n  reader |%s|\n  pager  |%s|\n", row, shown.c_str(),
                    paged.c_str());
      ++differing;
    }
  }

  if (std::getenv("SCROLL_DUMP")) {
    const std::string& r = reader.Output();
    const std::string& p = paging.Output();
    std::printf(
        "reader last step:\n%s\npager last step:\n%s\n",
        Escaped(r.substr(r.size() - static_cast<std::size_t>(readerSteps.bytes.back()))).c_str(),
        Escaped(p.substr(p.size() - static_cast<std::size_t>(pagerSteps.bytes.back()))).c_str());
  }
  std::printf("%d line steps on 80 x 25, %s\n", stepCount, document.c_str());
  Report("reader", readerSteps);
  Report("pager", pagerSteps);
  std::printf("reader / pager: bytes %.2f  time %.2f (medians)\n",
              Median(readerSteps.bytes) / std::max(Median(pagerSteps.bytes), 1.0),
              Median(readerSteps.micros) / std::max(Median(pagerSteps.micros), 1.0));
  if (differing) std::printf("%s\n%s", reader.ScreenText().c_str(), paging.ScreenText().c_str());
  if (differing) std::printf("%d text rows differ between the two\n", differing);
  return differing ? 2 : 0;
}
