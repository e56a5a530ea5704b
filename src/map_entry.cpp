#include "map_entry.h"

#include <cstring>

namespace map2csv {

namespace {

// The field of `length` bytes starting at 1-based `column`, as far as the line
// has it.
std::string_view Field(std::string_view line, std::size_t column, std::size_t length) {
  if (line.size() < column) return {};
  return line.substr(column - 1, length);
}

}  // namespace

std::optional<std::string_view> HeadLineName(std::string_view line) {
  if (!line.starts_with(kHeadPrefix)) return std::nullopt;
  return line.substr(kHeadPrefix.size());
}

int TypeCode(std::string_view size_text) {
  if (size_text == " 1") return 1;
  if (size_text == " 2") return 3;
  if (size_text == " 4") return 6;
  return 0;
}

std::optional<DetailFields> MatchDetailLine(std::string_view line) {
  // The attribute is the test that most lines of a map fail, and the one
  // that proves the line long enough for every other field.
  if (Field(line, kAttributeColumn, kDataAttribute.size()) != kDataAttribute) return std::nullopt;
  if (!line.starts_with(kDetailIndent)) return std::nullopt;
  DetailFields fields;
  fields.type_code = TypeCode(Field(line, kSizeColumn, kSizeLength));
  if (fields.type_code == 0) return std::nullopt;
  fields.address = Field(line, kAddressColumn, kAddressLength);
  if (!fields.address.starts_with(kLowAddressPrefix)) return std::nullopt;
  return fields;
}

std::string_view FormatRow(const DetailFields& fields, std::string_view name, RowBuffer& row) {
  char* out = row.data();
  auto put = [&out](std::string_view bytes) {
    if (bytes.empty()) return;  // an empty name may have no storage at all
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
  };
  put(fields.address);
  put(",");
  put(name);
  put("(");
  *out++ = static_cast<char>('0' + fields.type_code);
  put("),0");
  return {row.data(), static_cast<std::size_t>(out - row.data())};
}

}  // namespace map2csv
