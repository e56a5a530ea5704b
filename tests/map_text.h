// Building blocks of map text for tests.
#ifndef MAP2CSV_TESTS_MAP_TEXT_H_
#define MAP2CSV_TESTS_MAP_TEXT_H_

#include <string>

namespace map2csv::testing {

inline std::string HeadLine(const std::string& name) { return "  _" + name; }

// A detail line with the given fields in their columns: 34 blanks, the
// address (35-42), 8 blanks, the size (51-52), 3 blanks, the attribute
// (56-73) and `tail`.
inline std::string DetailLine(const std::string& address, const std::string& size,
                              const std::string& attribute = "data ,g         * ",
                              const std::string& tail = "") {
  return std::string(34, ' ') + address + std::string(8, ' ') + size + "   " + attribute + tail;
}

// A head line and its detail line, each ended by CR LF.
inline std::string Entry(const std::string& name, const std::string& address,
                         const std::string& size,
                         const std::string& attribute = "data ,g         * ") {
  return HeadLine(name) + "\r\n" + DetailLine(address, size, attribute) + "\r\n";
}

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_MAP_TEXT_H_
