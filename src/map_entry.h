// The two-line symbol entries of a map and the CSV row of a kept entry.
//
// Columns are counted in bytes from 1. Every test compares a whole field
// with a constant, byte for byte, case-sensitive; a line that ends inside a
// field's columns never matches it.
#ifndef MAP2CSV_MAP_ENTRY_H_
#define MAP2CSV_MAP_ENTRY_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace map2csv {

// Columns 1-3 of a head line.
inline constexpr std::string_view kHeadPrefix = "  _";
// Columns 1-34 of a detail line.
inline constexpr std::string_view kDetailIndent = "                                  ";
// Columns 56-73 of a detail line: "data", a blank, a comma, "g", nine blanks,
// an asterisk and a blank.
inline constexpr std::string_view kDataAttribute = "data ,g         * ";
// The start of a kept address (columns 35-37).
inline constexpr std::string_view kLowAddressPrefix = "000";

inline constexpr std::size_t kAddressColumn = 35;  // 8 columns
inline constexpr std::size_t kAddressLength = 8;
inline constexpr std::size_t kSizeColumn = 51;  // 2 columns
inline constexpr std::size_t kSizeLength = 2;
inline constexpr std::size_t kAttributeColumn = 56;  // 18 columns

// The longest name a head line can hold: 255 bytes less the prefix.
inline constexpr std::size_t kMaxNameLength = 252;

// These run once per line of the map, so they are defined here, where the
// loop can inline them.

// The name of a head line (columns 4 to the end, trailing blanks included),
// or nothing when the line is not a head line.
inline std::optional<std::string_view> HeadLineName(std::string_view line) {
  if (!line.starts_with(kHeadPrefix)) return std::nullopt;
  return line.substr(kHeadPrefix.size());
}

// 1, 3 or 6 for the size texts " 1", " 2" and " 4"; 0 for anything else.
inline int TypeCode(std::string_view size_text) {
  if (size_text.size() != 2 || size_text[0] != ' ') return 0;
  switch (size_text[1]) {
    case '1':
      return 1;
    case '2':
      return 3;
    case '4':
      return 6;
    default:
      return 0;
  }
}

struct DetailFields {
  std::string_view address;  // 8 bytes, as written in the map
  int type_code = 0;         // 1, 3 or 6
};

// The fields of a detail line that keeps its entry: 34 blanks, the data
// attribute, a size of 1, 2 or 4 bytes and an address beginning with "000".
// Nothing when any test fails. The views point into `line`.
inline std::optional<DetailFields> MatchDetailLine(std::string_view line) {
  // The attribute is the test that most lines of a map fail, and the one
  // that proves the line long enough for every other field.
  const std::size_t attribute_end = kAttributeColumn - 1 + kDataAttribute.size();
  if (line.size() < attribute_end ||
      line.substr(kAttributeColumn - 1, kDataAttribute.size()) != kDataAttribute ||
      !line.starts_with(kDetailIndent)) {
    return std::nullopt;
  }
  DetailFields fields;
  fields.type_code = TypeCode(line.substr(kSizeColumn - 1, kSizeLength));
  fields.address = line.substr(kAddressColumn - 1, kAddressLength);
  if (fields.type_code == 0 || !fields.address.starts_with(kLowAddressPrefix)) return std::nullopt;
  return fields;
}

// The longest row: address, comma, name, "(", code, "),0". The line end CR LF
// is the stream's.
inline constexpr std::size_t kMaxRowLength = kAddressLength + 1 + kMaxNameLength + 1 + 1 + 3;
using RowBuffer = std::array<char, kMaxRowLength>;

// Lays out the row "<address>,<name>(<code>),0" in `row` and returns it.
// Requires name.size() <= kMaxNameLength and a type code of one digit.
std::string_view FormatRow(const DetailFields& fields, std::string_view name, RowBuffer& row);

}  // namespace map2csv

#endif  // MAP2CSV_MAP_ENTRY_H_
