// One question as the exams know it, whatever file it came from: a block of
// a bank read back, or a question of a published pool on its way into a
// bank. Nothing here knows how a question is drawn on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The parts of a pool id or of a bank caption that names one: the element
// letter, the subelement digit, the group letter, then the question's serial
// within its group, with or without a "-" before it: "T5A07", "T5A-07",
// "T1A-V07" (serial "V07").
struct PoolId {
  char element = 0;    // 'T'
  int subelement = 0;  // 5
  char group = 0;      // 'A'
  std::string serial;  // "07"
};
std::optional<PoolId> ParsePoolId(std::string_view text);
std::string SubelementOf(const PoolId& id);  // "T5"
std::string GroupOf(const PoolId& id);       // "T5A"

// The exam elements the pools are published for: 'T' is element 2,
// Technician; 'G' element 3, General; 'E' element 4, Extra. Other letters
// (the shipped banks' own series) give 0 and nullptr.
int ElementNumber(char letter);
const char* ElementName(char letter);

struct Choice {
  char letter = 0;   // 'A' to 'G'
  std::string text;  // without its letter and mark
};

struct Question {
  // A bank's question number; for a pool, the number the question gets in
  // the bank it is written to (1 for the first).
  int number = 0;
  // The pool id (or the caption of a bank block), as written.
  std::string id;
  // From the id when it is a pool id; 0, -1 and 0 when it is not.
  char element = 0;
  int subelement = -1;
  char group = 0;
  // The question itself, line by line as its file held it; the screens lay
  // it out again as they need (QuestionText joins it).
  std::vector<std::string> text;
  std::vector<Choice> choices;  // in letter order, A first
  char key = 0;                 // the right choice's letter; 0 when unknown
  std::string figure;           // "T-1" when the text refers to Figure T-1
  std::string rule;             // "97.1", the rule the question is drawn from
  // Where it stands in its file (lines counted from 1).
  int firstLine = 0;
  int lastLine = 0;
};

// Sets element, subelement and group from the question's id.
void TakePartsFromId(Question& question);

// The question's text lines joined by single blanks.
std::string QuestionText(const Question& question);

// The letter a line gives a choice for, as a bank's author writes one: the
// letter and a mark that is not a letter ("B.", "B)", "B:", "B -"), or the
// letter in brackets ("(B)"); 0 for any other line. Any capital counts, so
// the caller decides which letters it takes.
char ChoiceLetterOf(std::string_view line);
// The text of a choice line after its letter and mark.
std::string_view ChoiceTextOf(std::string_view line);

// The figure a text refers to: the id after the word "figure" (any case),
// a letter, optional digits, "-" and digits ("T-1", "G7-1"); empty when the
// text names none.
std::string FindFigureReference(std::string_view text);

}  // namespace velmora
