#include "app/config.h"

#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "base/strings.h"
#include "platform/files.h"

namespace velmora {

namespace {
// Stands for a value a damaged line could not supply.
const std::string kMissing(1, '\0');

// The file as a stream of values separated by commas or line ends. A value
// that begins with a double quote runs to the next double quote; other
// values start at their first non-blank character and run to the next comma
// or line end.
std::vector<std::string> SplitValues(const std::string& text) {
  std::vector<std::string> values;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= n) break;
    std::string value;
    if (text[i] == '"') {
      // A quoted value runs to the next quote; an unbalanced quote stops at
      // the end of its line, so one damaged value cannot swallow the rest.
      std::size_t close = i + 1;
      while (close < n && text[close] != '"' && !isLineEnd(text[close])) ++close;
      value = text.substr(i + 1, close - i - 1);
      i = close < n && text[close] == '"' ? close + 1 : close;
      // Skip anything up to the separator.
      while (i < n && text[i] != ',' && !isLineEnd(text[i])) ++i;
    } else if (text[i] == ',' || isLineEnd(text[i])) {
      value.clear();
      if (isLineEnd(text[i])) {
        // A line end right after a separator or at a line's start: skip
        // empty lines entirely instead of reading them as values.
        while (i < n && isLineEnd(text[i])) ++i;
        continue;
      }
    } else {
      std::size_t end = i;
      while (end < n && text[end] != ',' && !isLineEnd(text[end])) ++end;
      value = text.substr(i, end - i);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      i = end;
    }
    values.push_back(value);
    if (i < n && text[i] == ',') {
      ++i;
    } else {
      while (i < n && isLineEnd(text[i])) ++i;
    }
  }
  return values;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || v < -32768 || v > 32767) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

std::string FormatConfig(const Config& c) {
  const std::string crlf = "\r\n";
  return Quoted(c.dataDir) + "," + Quoted(c.spareText) + "," + Quoted(c.operatorName) + "," +
         std::to_string(c.fgColor) + "," + std::to_string(c.bgColor) + crlf +
         Quoted(c.monitorType) + "," + Quoted(c.printerPort) + "," + Quoted(c.callSign) + crlf +
         Quoted(c.soundSwitch) + "," + Quoted(c.reservedText) + "," + Quoted(c.reservedText) + "," +
         Quoted(c.reservedText) + crlf;
}

void ParseConfig(const std::string& text, Config& c) {
  // The file has five values on its first line, three on its second and
  // four on its third. Read line by line, a damaged line (an unbalanced
  // quote, a missing value) costs only its own values; a file that does not
  // have three lines is read as one stream of values.
  std::vector<std::string> v;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() >= 3) {
    const std::size_t perLine[3] = {5, 3, 4};
    for (std::size_t line = 0; line < 3; ++line) {
      std::vector<std::string> values = SplitValues(lines[line]);
      values.resize(perLine[line], kMissing);
      v.insert(v.end(), values.begin(), values.end());
    }
  } else {
    v = SplitValues(text);
  }
  auto text_at = [&](std::size_t i, std::string& field) {
    if (i < v.size() && v[i] != kMissing) field = v[i];
  };
  text_at(0, c.dataDir);
  text_at(1, c.spareText);
  text_at(2, c.operatorName);
  if (v.size() > 3) ParseInt(v[3], c.fgColor);
  if (v.size() > 4) ParseInt(v[4], c.bgColor);
  text_at(5, c.monitorType);
  text_at(6, c.printerPort);
  text_at(7, c.callSign);
  text_at(8, c.soundSwitch);
  // The reserved text is read three times into the same field: the last counts.
  for (std::size_t i = 9; i < 12; ++i) text_at(i, c.reservedText);
}

void SetLockKeys(App& app, int insert, int, int, int) {
  app.platform.SetInsertState(insert != 0);
}

void LoadConfig(App& app) {
  if (FileExists(kConfigFileName)) {
    Config config;  // values the file lacks keep their defaults
    if (auto text = ReadWholeFile(kConfigFileName)) ParseConfig(*text, config);
    app.config = config;
    SetLockKeys(app, 0, 0, 0, 0);
  } else if (PathExists(kConfigFileName)) {
    // Something that cannot be read stands under the name (a file without
    // read permission, a directory): run with the defaults and leave it
    // alone, never replacing the user's settings.
    app.config = Config{};
  } else {
    ClearScreen(app.console);
    CenterText(app.console, 12, "Creating initial CFG file now.");
    app.platform.Present();
    app.config = Config{};
    SaveConfig(app);
  }
  app.soundOn = app.config.soundSwitch == "1" ? 1 : 0;
}

bool SaveConfig(App& app) {
  return WriteFileAtomically(kConfigFileName, FormatConfig(app.config));
}

}  // namespace velmora
