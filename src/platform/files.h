// The file system as the program sees it: names are looked up without regard
// to case, and "\" is accepted as a separator, so that a name written in
// upper case, or a data directory written "DOCS\", finds its file on Linux.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace velmora {

// The path of an existing file or directory that the name denotes, matching
// each component case-insensitively where no exact match exists. A relative
// name that denotes nothing here is looked for under each fallback directory
// in turn; the name itself (with "\" turned into "/") when nothing matches.
std::string ResolvePath(const std::string& name);

// Where relative names that miss in the working directory are looked for
// next, in order: an installed program running in a directory of the user's
// own finds the shipped files there, and the user's own copies first. Empty
// (the default) looks nowhere else. Only reading falls back: a file that is
// saved or created always lands in the working directory.
void SetFallbackDirectories(std::vector<std::string> directories);

// True when the named file can be opened for reading (a directory cannot).
bool FileExists(const std::string& name);

// True when anything at all stands under the name, readable or not.
bool PathExists(const std::string& name);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name);

// Reads a text file line by line, as the loaders do. Holds the file open
// from Open until Close, or until the reader itself goes.
struct TextFileReader {
  UniqueFd fd;
  std::string buffer;
  std::size_t pos = 0;
  bool eof = false;
  std::uint64_t bufferStart = 0;  // the file offset of buffer[0]
  std::size_t chunk = 64 * 1024;  // bytes a read asks for
};
bool OpenTextFile(TextFileReader& reader, const std::string& name);
// The next line without its line end; false at the end of the file.
bool ReadTextLine(TextFileReader& reader, std::string& line);
// The next byte; false at the end of the file.
bool ReadTextByte(TextFileReader& reader, unsigned char& byte);
void CloseTextFile(TextFileReader& reader);
// The file offset of the next byte a read gives.
std::uint64_t TextFileOffset(const TextFileReader& reader);
// Reading goes on from the offset; false when the file is not open. A reader
// that knows it needs little from there asks for smaller chunks.
bool SeekTextFile(TextFileReader& reader, std::uint64_t offset);

// At most the first limit bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFileStart(const std::string& name, std::size_t limit);

// Replaces the file with the content. False on failure, with the reason in words.
bool SaveFile(const std::string& name, const std::string& content, std::string& reason);

// Makes the directory and any missing parent, each new one private to the
// user (mode 700); an existing directory is left as it is. False, with the
// reason in words, when it cannot be made or is not a directory.
bool MakePrivateDirectories(const std::string& path, std::string& reason);

// The absolute path of the running program's executable; empty when the
// system does not tell.
std::string ExecutablePath();

constexpr const char* kSaveTemporaryMarker = ".velmora-save.";
// Removes what a save killed half-way left beside the named file.
void RemoveSaveLeftovers(const std::string& name);

}  // namespace velmora
