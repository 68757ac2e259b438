// velmora-cw: renders text as Morse code into a WAV file, with the keyer
// timing and the tone synthesiser of the program's code practice.
//
//   velmora-cw [-w WPM] [-e OVERALL_WPM] [-f HZ] [-r RATE] -o FILE.wav [TEXT | -i TEXTFILE]
//
// Without TEXT or -i the text is read from standard input. The exit status is
// 0 when the file was written, 1 when the text could not be read, there was
// nothing to send or the file could not be written, 2 for a wrong command
// line.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "morse/core/code_text.h"
#include "morse/core/keyer_timing.h"
#include "platform/audio/tone_synth.h"
#include "platform/audio/wav_writer.h"

namespace {

using velmora::KeySpan;

constexpr const char* kUsage =
    "usage: velmora-cw [-w WPM] [-e OVERALL_WPM] [-f HZ] [-r RATE] -o FILE.wav "
    "[TEXT | -i TEXTFILE]\n";

void PrintHelp() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "Renders TEXT (or the file, or standard input) as Morse code into a 16-bit mono WAV.\n"
      "  -w WPM          speed, 5 to 60 (default 20); below 13 the characters keep their\n"
      "                  13 wpm shape and the spacing stretches, as in code practice\n"
      "  -e OVERALL_WPM  characters at exactly WPM, spacing stretched to this overall\n"
      "                  speed, 1 to WPM\n"
      "  -f HZ           pitch, 50 to 14000 and below half the rate (default 600)\n"
      "  -r RATE         samples a second, 8000 to 96000 (default 48000)\n"
      "Prosigns are written <AR>, <SK>, <BT>; a line end or tab is a word space.\n",
      stdout);
}

int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "velmora-cw: %s\n%s", why.c_str(), kUsage);
  return 2;
}

bool ParseWhole(const char* text, int low, int high, int& value) {
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, value);
  return error == std::errc() && at == end && at != text && value >= low && value <= high;
}

struct Options {
  int wpm = 20;
  int overallWpm = 0;  // 0: not given
  int pitch = 600;
  int rate = velmora::kSampleRate;
  std::string output;
  std::string inputFile;
  std::vector<std::string> words;
};

// An option that takes a value: a text, or a whole number within bounds.
struct ValueOption {
  const char* flag;
  std::string Options::*text;  // null for a number
  int Options::*number;
  int low, high;
  const char* what;  // the number's name in complaints
};

constexpr ValueOption kValueOptions[] = {
    {"-o", &Options::output, nullptr, 0, 0, nullptr},
    {"-i", &Options::inputFile, nullptr, 0, 0, nullptr},
    {"-w", nullptr, &Options::wpm, 5, 60, "the speed"},
    {"-e", nullptr, &Options::overallWpm, 1, 60, "the overall speed"},
    {"-f", nullptr, &Options::pitch, 50, 14000, "the pitch"},
    {"-r", nullptr, &Options::rate, 8000, 96000, "the rate"},
};

const ValueOption* ValueOptionFor(const std::string& arg) {
  for (const ValueOption& option : kValueOptions)
    if (arg == option.flag) return &option;
  return nullptr;
}

// Stores the value; the reason it is not good, empty when it is.
std::string TakeValue(const ValueOption& option, const char* value, Options& o) {
  if (option.text) {
    o.*option.text = value;
    return "";
  }
  if (ParseWhole(value, option.low, option.high, o.*option.number)) return "";
  return std::string(option.flag) + " " + value + ": " + option.what + " is a whole number from " +
         std::to_string(option.low) + " to " + std::to_string(option.high);
}

// What the options say together, once each is good on its own.
std::string CheckOptions(const Options& o) {
  if (o.output.empty()) return "no output file (-o FILE.wav)";
  if (!o.inputFile.empty() && !o.words.empty()) return "give TEXT or -i TEXTFILE, not both";
  if (o.overallWpm > o.wpm) return "the overall speed (-e) is above the character speed (-w)";
  if (2 * o.pitch >= o.rate) return "the pitch (-f) must be below half the rate (-r)";
  return "";
}

// Fills options; an empty result means they were good, otherwise it is the
// reason they were not.
std::string ParseOptions(int argc, char** argv, Options& o, bool& help) {
  bool optionsEnd = false;  // after "--" a word may start with "-"
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      o.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-h" || arg == "--help") {
      help = true;
      return "";
    } else {
      const ValueOption* option = ValueOptionFor(arg);
      if (!option) return "unknown option " + arg;
      if (i + 1 >= argc) return arg + " needs a value";
      if (std::string reason = TakeValue(*option, argv[++i], o); !reason.empty()) return reason;
    }
  }
  return CheckOptions(o);
}

bool ReadText(const Options& o, std::string& text) {
  if (!o.words.empty()) {
    for (const std::string& word : o.words) text += (text.empty() ? "" : " ") + word;
    return true;
  }
  std::ostringstream all;
  if (o.inputFile.empty()) {
    all << std::cin.rdbuf();
    text = all.str();
    return !std::cin.bad();
  }
  std::ifstream in(o.inputFile, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Sounds the spans into the file, each to the sample with the rounding
// carried on, then lets the last tone's fall finish.
bool Render(const std::vector<KeySpan>& spans, const Options& o, velmora::WavWriter& wav) {
  velmora::ToneSynth synth;
  synth.rate = o.rate;
  velmora::SampleClock clock;
  std::vector<std::int16_t> buffer(4096);
  auto render = [&](long long count) {
    while (count > 0) {
      const long long n = std::min<long long>(count, static_cast<long long>(buffer.size()));
      velmora::RenderSamples(synth, buffer.data(), n);
      if (!velmora::WavAppend(wav, buffer.data(), static_cast<std::size_t>(n))) return false;
      count -= n;
    }
    return true;
  };
  long long fallEnds = 0;
  for (const KeySpan& span : spans) {
    const long long samples = velmora::RoundSamples(clock, span.seconds * o.rate);
    velmora::StartSegment(synth, {span.tone ? o.pitch : 0, samples});
    if (span.tone) fallEnds = synth.segmentEnd + velmora::RampSamplesAt(o.rate);
    if (!render(samples)) return false;
  }
  return render(fallEnds - synth.clock);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool help = false;
  const std::string problem = ParseOptions(argc, argv, o, help);
  if (help) {
    PrintHelp();
    return 0;
  }
  if (!problem.empty()) return BadCommandLine(problem);

  std::string text;
  if (!ReadText(o, text)) {
    std::fprintf(stderr, "velmora-cw: cannot read %s\n",
                 o.inputFile.empty() ? "standard input" : o.inputFile.c_str());
    return 1;
  }
  const velmora::CodeText code = velmora::ParseCodeText(text);
  if (code.skipped > 0)
    std::fprintf(stderr, "velmora-cw: skipped %d character%s that Morse code has no sign for\n",
                 code.skipped, code.skipped == 1 ? "" : "s");
  if (code.symbols.empty()) {
    std::fprintf(stderr, "velmora-cw: nothing to send\n");
    return 1;
  }
  // Without -e the speed means what code practice shows: characters formed
  // at no less than 13 wpm.
  const velmora::MorseTiming timing = o.overallWpm > 0
                                          ? velmora::MorseTimingFor(o.wpm, o.overallWpm)
                                          : velmora::PracticeTiming(o.wpm);
  velmora::WavWriter wav;
  std::string error;
  if (!velmora::WavCreate(wav, o.output, o.rate, error)) {
    std::fprintf(stderr, "velmora-cw: cannot write %s: %s\n", o.output.c_str(), error.c_str());
    return 1;
  }
  const bool written = Render(velmora::KeyCode(code.symbols, timing), o, wav);
  velmora::WavClose(wav);
  if (!written) {
    std::fprintf(stderr, "velmora-cw: cannot write %s\n", o.output.c_str());
    return 1;
  }
  return 0;
}
