// The converter: the command line's two arguments in, the CSV out.
#ifndef MAP2CSV_UNIT1_H_
#define MAP2CSV_UNIT1_H_

#include "arguments.h"
#include "platform.h"
#include "version.h"

namespace map2csv {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

// The messages of the program, each written as one line (and kVersion, from
// version.h).
inline constexpr std::string_view kBanner = "Zobrin Malvet MAP to CSV converter for Kestu Series";
inline constexpr std::string_view kNoInputFile = "No input file";
inline constexpr std::string_view kCannotMake = "Cannot make ";

// Runs the program once: answers the switches "-N" and "-V" in argument 1, or
// converts the map named by argument 1 (standard input when empty) into the
// CSV named by argument 2 (standard output when empty). Returns the exit
// status: 0, also after "No input file" and "Cannot make ", or 1 after an
// input/output failure, which has been shown as the error report.
int ConvertMapFile(const Arguments& arguments, Platform& platform);

}  // namespace map2csv

#endif  // MAP2CSV_UNIT1_H_
