/*
 * Walks the line once with a single index, alternating between skipping what precedes an item and
 * gathering the item stretch by stretch.
 */
#include "command_line.h"

namespace map2csv {

namespace {

bool IsSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  std::vector<std::string> items;
  std::size_t at = 0;
  for (;;) {
    // Separators, and empty quoted items with the separators after them.
    for (;;) {
      while (at < line.size() && IsSeparator(line[at])) ++at;
      // At the end of the line this substr is empty, so the test also ends the skipping there.
      if (line.substr(at, 2) != "\"\"") break;
      at += 2;
    }
    if (at == line.size()) break;
    std::string item;
    while (at < line.size() && !IsSeparator(line[at])) {
      if (line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // Without a closing quote the stretch takes the rest of the line.
        const std::size_t stop = close == std::string_view::npos ? line.size() : close;
        item.append(line.substr(at + 1, stop - at - 1));
        at = close == std::string_view::npos ? line.size() : close + 1;
      } else {
        item += line[at++];
      }
    }
    items.push_back(std::move(item));
  }
  // The program's name was gathered like any other item. A blank line gives no items, and there is
  // then nothing to erase.
  if (!items.empty()) items.erase(items.begin());
  return items;
}

}  // namespace map2csv
