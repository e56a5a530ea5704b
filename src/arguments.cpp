/*
 * Fills the result's two strings in turn through an array of pointers, passing over empty items.
 */
#include "arguments.h"

namespace map2csv {

Arguments TakeArguments(std::span<const std::string> items) {
  Arguments arguments;
  std::string* next[] = {&arguments.first, &arguments.second};
  std::size_t taken = 0;
  for (const std::string& item : items) {
    if (item.empty()) continue;
    *next[taken++] = item;
    // Stopping once both are filled keeps the next write inside `next`.
    if (taken == std::size(next)) break;
  }
  return arguments;
}

}  // namespace map2csv
