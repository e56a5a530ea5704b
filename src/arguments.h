// The program's two arguments.
#ifndef MAP2CSV_ARGUMENTS_H_
#define MAP2CSV_ARGUMENTS_H_

#include <span>
#include <string>

namespace map2csv {

struct Arguments {
  std::string first;   // "-N", "-V" or the map path; empty: standard input
  std::string second;  // the CSV path; empty: standard output
};

// Arguments 1 and 2 from the command-line items that follow the program's own
// name, as the system hands them over: the items in order with every empty
// one dropped (an empty item never counts), an argument past the end being
// empty, and items after the second ignored. Arguments are used exactly as
// given, whatever their length.
Arguments TakeArguments(std::span<const std::string> items);

}  // namespace map2csv

#endif  // MAP2CSV_ARGUMENTS_H_
