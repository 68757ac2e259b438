// The text of a Word document (.docx): a zip archive whose main part is
// WordprocessingML. Only what a reader of the printed page sees is taken:
// text deleted under tracked changes, field codes and the fallback copies of
// drawings are not, and text struck through is kept apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One line of the document: a paragraph, or the part of one up to a line or
// page break.
struct DocumentLine {
  std::u32string text;    // every character not struck through
  std::u32string struck;  // those struck through (single or double)
};

// True when the bytes begin as a zip archive does.
bool LooksLikeZipArchive(std::string_view firstBytes);

// The lines of the document's main text, in reading order; tabs are blanks.
// False with a reason when the file is no Word document.
bool ReadWordDocument(const std::string& path, std::vector<DocumentLine>& lines,
                      std::string& error);

}  // namespace velmora
