#include "map_entry.h"

#include <cstring>

namespace map2csv {

std::string_view FormatRow(const DetailFields& fields, std::string_view name, RowBuffer& row) {
  // Fixed-size copies where the sizes are fixed; one copy for the name.
  char* out = row.data();
  std::memcpy(out, fields.address.data(), kAddressLength);
  out += kAddressLength;
  *out++ = ',';
  if (!name.empty()) std::memcpy(out, name.data(), name.size());  // may have no storage
  out += name.size();
  const char tail[] = {'(', static_cast<char>('0' + fields.type_code), ')', ',', '0'};
  std::memcpy(out, tail, sizeof tail);
  out += sizeof tail;
  return {row.data(), static_cast<std::size_t>(out - row.data())};
}

}  // namespace map2csv
