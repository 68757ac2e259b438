// Question banks: plain text files of question blocks. A block starts at a
// header line "!<number>", runs through its shown text lines and an answer
// line "#...:<letter>", and ends at an end line "@<caption>". Lines before the
// first header are a preamble nobody sees.
//
// The practice test reads the bank again from its first line for every
// question, so a bank edited between two questions is seen at once; the bank
// checker reads it through the same routines, so what it reports is what the
// test would do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace velmora {

// Room in QuestionLines while a block is collected, header and end line
// included. Lines of a longer block past this room are not kept (they would
// never fit the window anyway); its answer and end lines still take effect,
// so such a block still ends where its author ended it.
constexpr int kQuestionLinesRoom = 300;
// The question window shows this many lines and this many characters a line.
constexpr int kShownRows = 12;
constexpr int kShownWidth = 74;
// The longest caption each frame can carry as its title.
constexpr int kQuestionWindowTitleMax = 74;
constexpr int kAnswerBoxTitleMax = 18;

enum class LineKind { kHeader, kAnswer, kEnd, kText };

// The kind of a cleaned line, from its first character.
LineKind KindOf(std::string_view cleanedLine);

// A cleaned line as a block holds it: every "!" removed. Inside a block the
// kind of this text counts, so "!@x" ends a block and "!#:B" answers it.
std::string CollectedLineOf(std::string cleanedLine);
// The answer an answer line of a block gives: its second ":" field.
std::string AnswerOf(const std::string& collectedAnswerLine);
// The caption an end line of a block gives: the line without its "@".
std::string CaptionOf(const std::string& collectedEndLine);

// One question block as the test holds it.
struct QuestionBlock {
  // The block's lines in file order, each cleaned and with every "!"
  // removed: the header first, the end line last (unless the room ran out).
  std::vector<std::string> questionLines;
  std::string questionCaption;
  // Where the block stands in the bank (file lines counted from 1), for the
  // checker's reports; answerLine is the last answer line, 0 when none.
  int headerLine = 0;
  int endLine = 0;
  int answerLine = 0;
  int answerLines = 0;
  int droppedLines = 0;  // lines past kQuestionLinesRoom
};

// The lines of a block that the window shows: neither answer nor end lines.
// Each is given with its place in questionLines (0 for the header line).
struct ShownLine {
  int index;
  const std::string* text;
};
std::vector<ShownLine> ShownLinesOf(const QuestionBlock& block);

// A bank open for reading, line by line, counting lines from 1.
struct BankReader {
  TextFileReader file;
  int lineNumber = 0;
};
bool OpenBank(BankReader& reader, const std::string& bank);
// The next line exactly as the file holds it, without its line end.
bool ReadRawBankLine(BankReader& reader, std::string& line);
// The next line cleaned: blanks and control characters off both ends of a
// line of two characters or more.
bool ReadBankLine(BankReader& reader, std::string& line);
void CloseBank(BankReader& reader);

// The line from where its cleaning would start it: leading blanks and
// control characters off a line of two characters or more.
std::string_view CleanedStart(std::string_view rawLine);

// True when the line, once cleaned, begins with prefix. The prefix must hold
// no blank or control character; the line itself is not changed, so looking
// for a header costs no copy.
bool CleanedLineBeginsWith(std::string_view rawLine, std::string_view prefix);

// The number a text reads as: blanks anywhere are skipped, an optional sign,
// digits with an optional point and exponent; the number ends at the first
// character that cannot continue it. Text without a number reads as 0.
double ReadDecimalNumber(std::string_view text);

// The question number of a header line: its text before the first ":",
// without its "!" characters, read as a number and rounded to the nearest
// integer (a tie to the even one). The result is not limited to 16 bits:
// callers check the range.
double QuestionNumberOf(const std::string& cleanedHeaderLine);

// Question numbers are 16-bit signed integers; a number outside can have no
// block the test could ask for.
bool FitsQuestionNumber(double number);

// The search text that finds the header of question n.
std::string HeaderSearchText(int number);

// True when the test, looking for question n, takes this cleaned line for
// its header: the line begins with the search text and reads as n itself,
// so that "!30" is never taken for question 3.
bool IsHeaderOf(const std::string& cleanedLine, int number);

// The number of the bank's first question: that of its first header line.
// False when the bank cannot be read or has no header line at all;
// headerLine is that line's place in the file.
bool FindStartingNumber(const std::string& bank, double& number, int& headerLine);

// Whether a line as read is the header that search (HeaderSearchText)
// looks for. Every line it accepts begins with search once cleaned.
bool IsHeaderOf(std::string_view rawLine, std::string_view search);

// Collects the block whose header line was just read into line, through
// its end line; false when the end line never comes.
bool CollectQuestion(BankReader& reader, std::string& line, QuestionBlock& block,
                     std::string& correctAnswer);

// Reads the bank from its first line for block number n: the first line
// that begins with "!" and the digits of n and reads as question n starts
// it ("!12" is never taken for question 1) and its first end line ends it. correctAnswer takes the
// second ":" field of every answer line of the block and keeps its old value when there is none.
// False when no header matches or the end line never comes.
bool FindQuestion(const std::string& bank, int number, QuestionBlock& block,
                  std::string& correctAnswer);

}  // namespace velmora
