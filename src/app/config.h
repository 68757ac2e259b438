// The configuration record and its file, VELMORA.CFG in the current
// directory: three CR LF lines of quoted texts and decimal numbers.
#pragma once

#include <string>

namespace velmora {

struct App;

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

// The file's bytes for a record.
std::string FormatConfig(const Config& config);
// Reads the twelve values of the file's text in order; values the text does
// not have (it ends early, or a colour is not a number) keep what config
// already holds.
void ParseConfig(const std::string& text, Config& config);

// Fills config and soundOn from VELMORA.CFG, creating the file with the
// defaults when it is missing.
void LoadConfig(App& app);
// Writes config to VELMORA.CFG, replacing the old file in one step; false
// when the file could not be written.
bool SaveConfig(App& app);
// The keyboard's Insert, Caps Lock, Num Lock and Scroll Lock toggles; only
// Insert can be reached from a terminal.
void SetLockKeys(App& app, int insert, int capsLock, int numLock, int scrollLock);

}  // namespace velmora
