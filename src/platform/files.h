// The file system as the program sees it: names are looked up without regard
// to case, and "\" is accepted as a separator, so that a name written in
// upper case, or a data directory written "DOCS\", finds its file on Linux.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace velmora {

// The path of an existing file or directory that the name denotes, matching
// each component case-insensitively where no exact match exists; the name
// itself (with "\" turned into "/") when nothing matches.
std::string ResolvePath(const std::string& name);

// True when the named file can be opened for reading (a directory cannot).
bool FileExists(const std::string& name);

// True when anything at all stands under the name, readable or not.
bool PathExists(const std::string& name);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name);

// Splits text into lines ended by CR LF, LF alone or the end of the text; a
// last line without a line end counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

// Reads a text file line by line, as the loaders do. Holds the file open
// from Open until Close, or until the reader itself goes.
struct TextFileReader {
  UniqueFd fd;
  std::string buffer;
  std::size_t pos = 0;
  bool eof = false;
};
bool OpenTextFile(TextFileReader& reader, const std::string& name);
// The next line without its line end; false at the end of the file.
bool ReadTextLine(TextFileReader& reader, std::string& line);
// The next byte; false at the end of the file.
bool ReadTextByte(TextFileReader& reader, unsigned char& byte);
void CloseTextFile(TextFileReader& reader);

// Replaces the file with the content through a temporary file and a rename,
// so that an interrupted write never leaves half a file. False on failure.
bool WriteFileAtomically(const std::string& name, const std::string& content);

}  // namespace velmora
