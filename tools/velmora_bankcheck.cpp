// velmora-bankcheck: checks question bank files the way the practice test
// reads them.
//
//   velmora-bankcheck [--quiet] FILE...
//
// Each problem is printed as FILE:LINE: message (FILE: message when it
// concerns the whole bank), the first 100 of a bank in line order and then
// how many more there are, then a summary line for each bank unless --quiet
// is given. The exit status is 0 when every bank is clean, 1 when any bank
// has a problem or cannot be read, 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exam/core/bank_check.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: velmora-bankcheck [--quiet] FILE...\n"
               "Reads each question bank as the practice test does and reports, with line\n"
               "numbers, what would go wrong. Exits 1 when any bank has a problem.\n");
}

// "1 question", "2 questions".
std::string Count(long long n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Reads the arguments into the banks and the quiet flag; gives the exit
// status when the program ends there (help, or an unknown option), else -1.
int ReadArguments(int argc, char** argv, std::vector<std::string>& banks, bool& quiet) {
  bool options = true;  // "--" ends them: a bank's name may start with "-"
  for (int i = 1; i < argc; ++i) {
    if (!options) {
      banks.push_back(argv[i]);
    } else if (std::strcmp(argv[i], "--") == 0) {
      options = false;
    } else if (std::strcmp(argv[i], "--quiet") == 0 || std::strcmp(argv[i], "-q") == 0) {
      quiet = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(stdout);
      return 0;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "velmora-bankcheck: unknown option %s\n", argv[i]);
      PrintUsage(stderr);
      return 2;
    } else {
      banks.push_back(argv[i]);
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool quiet = false;
  std::vector<std::string> banks;
  const int status = ReadArguments(argc, argv, banks, quiet);
  if (status >= 0) return status;
  if (banks.empty()) {
    PrintUsage(stderr);
    return 2;
  }

  bool allClean = true;
  for (const std::string& bank : banks) {
    const velmora::BankCheck check = velmora::CheckBank(bank);
    if (!check.readable) {
      std::printf("%s: cannot be read\n", bank.c_str());
      allClean = false;
      continue;
    }
    for (const velmora::BankProblem& p : check.problems) {
      if (p.line > 0) {
        std::printf("%s:%d: %s\n", bank.c_str(), p.line, p.message.c_str());
      } else {
        std::printf("%s: %s\n", bank.c_str(), p.message.c_str());
      }
    }
    const long long more = check.problemCount - static_cast<long long>(check.problems.size());
    if (more > 0) {
      std::printf("%s: ... and %lld more problem%s\n", bank.c_str(), more, more == 1 ? "" : "s");
    }
    if (!quiet) {
      std::printf("%s: %s, %s\n", bank.c_str(), Count(check.questions, "question").c_str(),
                  Count(check.problemCount, "problem").c_str());
    }
    if (check.problemCount > 0) allClean = false;
  }
  return allClean ? 0 : 1;
}
