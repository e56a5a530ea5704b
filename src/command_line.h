// Splitting a command line given as one string, as Windows hands it over.
#ifndef MAP2CSV_COMMAND_LINE_H_
#define MAP2CSV_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace map2csv {

// The items of `line` after the first (the program's own name):
//  1. Items are separated by runs of characters with codes 1 to 32; a NUL
//     ends the line; codes above 127 are ordinary characters.
//  2. A double quote opens a quoted stretch that runs to the next double
//     quote or to the end of the line; what is inside, blanks included,
//     belongs to the item, the quotes never do. Quoted and unquoted stretches
//     may follow one another within one item.
//  3. There is no escape: an item never holds a double quote.
//  4. A pair of double quotes where an item would begin is skipped with the
//     separators after it, so an empty quoted item does not count.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace map2csv

#endif  // MAP2CSV_COMMAND_LINE_H_
