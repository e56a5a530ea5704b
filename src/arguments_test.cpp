/*
 * Runs TakeArguments over a table of item lists and compares both strings of each result.
 */
#include "arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace map2csv {
namespace {

// In the list "", "", "a", "", "b", "c" the empty items take up no place, so "a" and "b" are taken
// and "c" is ignored. An item of one blank is not empty and counts.
TEST(TakeArgumentsTest, InOrderDroppingEmptyItems) {
  struct Case {
    std::vector<std::string> items;
    std::string first;
    std::string second;
  } cases[] = {
      {{}, "", ""},
      {{"app.map"}, "app.map", ""},
      {{"app.map", "vars.csv"}, "app.map", "vars.csv"},
      {{"app.map", "vars.csv", "more", "-N"}, "app.map", "vars.csv"},
      {{"", "out.csv"}, "out.csv", ""},
      {{"", "", "a", "", "b", "c"}, "a", "b"},
      {{"-N", "x"}, "-N", "x"},
      {{"a b", " "}, "a b", " "},
      {{std::string(5000, 'p')}, std::string(5000, 'p'), ""},
  };
  for (const Case& c : cases) {
    const Arguments arguments = TakeArguments(c.items);
    EXPECT_EQ(arguments.first, c.first);
    EXPECT_EQ(arguments.second, c.second);
  }
}

}  // namespace
}  // namespace map2csv
