// A question pool file as published, made into lines of bank characters: a
// Word document (one line per paragraph or line break) or its text (UTF-8
// or Windows-1252, lines ended by CR LF, LF or CR).
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct PoolLine {
  int number = 0;      // the line of the text file, or of the document's text
  std::string text;    // in bank characters (ToBankCharacters)
  std::string struck;  // what the document strikes through on that line
};

struct PoolError {
  int line = 0;  // 0 when it concerns the file as a whole
  std::string message;
};

bool ReadPoolLines(const std::string& path, std::vector<PoolLine>& lines, PoolError& error);

}  // namespace velmora
