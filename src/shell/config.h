// The configuration record and its file, VELMORA.CFG in the current
// directory: three CR LF lines of quoted texts and decimal numbers.
#pragma once

#include <string>

namespace velmora {

struct Config {
  std::string dataDir;    // put directly in front of every document name
  std::string spareText;  // read and written back unchanged
  std::string operatorName = "Super Ham";
  int fgColor = 15;  // also the program's current foreground between redraws
  int bgColor = 1;
  std::string monitorType = "EGA";
  std::string printerPort = "LPT1:";
  std::string callSign = "NOVICE";
  std::string soundSwitch = "1";  // "1" sound on, "0" off
  std::string reservedText = "{reserved}";
};

constexpr const char* kConfigFileName = "VELMORA.CFG";
// The file is a few hundred bytes; no more than this of it is read.
constexpr std::size_t kConfigReadLimit = 64 * 1024;

// The file's bytes for a record.
std::string FormatConfig(const Config& config);
// Reads the twelve values of the file's text in order; values the text does
// not have (it ends early, a colour is not a number, a value holds a NUL or
// loses its closing quote) keep what config already holds. False when the
// text is damaged in any of these ways.
bool ParseConfig(const std::string& text, Config& config);

}  // namespace velmora
