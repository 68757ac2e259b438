// velmora-pool: brings a published question pool into the program.
//
//   velmora-pool import FILE [--dir DIR]
//
// FILE is the pool as published: its Word document (.docx) or its text
// (UTF-8 or Windows-1252). Each element it holds is written into DIR (the
// working directory when not given) as a question bank and an index:
// POOLT.QST and POOLT.IDX for Technician, POOLG.* for General, POOLE.* for
// Extra, replacing those of an earlier import. Prints one line per element,
// "Technician: 411 questions in 35 groups". Exit status: 0 when imported;
// 1 when the file is no pool (FILE:LINE: what is wrong) or the files cannot
// be written, and nothing is replaced; 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>

#include "exam/core/pool_import.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: velmora-pool import FILE [--dir DIR]\n"
               "Reads a question pool (its Word document or its text) and writes each element\n"
               "as a bank and an index (POOLT.QST and POOLT.IDX, POOLG.*, POOLE.*) into DIR.\n");
}

int Usage() {
  PrintUsage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc < 2 || std::strcmp(argv[1], "import") != 0) return Usage();
  std::string file, dir = ".";
  bool haveFile = false, options = true;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--dir") {
      if (++i >= argc) return Usage();
      dir = argv[i];
    } else if (options && arg.starts_with("--dir=")) {
      dir = arg.substr(6);
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "velmora-pool: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (!haveFile) {
      file = arg;
      haveFile = true;
    } else {
      return Usage();
    }
  }
  if (!haveFile || dir.empty()) return Usage();

  const velmora::PoolImport imported = velmora::ImportPool(file, dir);
  for (const std::string& line : velmora::ImportSummaryLines(imported))
    std::printf("%s\n", line.c_str());
  return imported.done ? 0 : 1;
}
