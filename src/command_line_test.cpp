#include "command_line.h"

#include <gtest/gtest.h>

namespace map2csv {
namespace {

TEST(SplitCommandLineTest, Rules) {
  using Items = std::vector<std::string>;
  struct Case {
    std::string line;
    Items items;
  } cases[] = {
      {"map2csv.exe", {}},
      {"", {}},
      {"map2csv app.map vars.csv", {"app.map", "vars.csv"}},
      {"  map2csv \t app.map\t\tvars.csv  ", {"app.map", "vars.csv"}},
      // Every code from 1 to 32 separates; codes above 127 do not.
      {"p\x01"
       "a\x1f"
       "b\x7f"
       "c\x80\xff",
       {"a",
        "b\x7f"
        "c\x80\xff"}},
      {"\"C:\\Program Files\\map2csv.exe\" app.map", {"app.map"}},
      {"p a\"b c\"d", {"ab cd"}},
      {"p \"my map.map\" \"out dir\\v.csv\"", {"my map.map", "out dir\\v.csv"}},
      {"p \"-N\"", {"-N"}},
      {"p \"unclosed stretch", {"unclosed stretch"}},
      // No escape: a backslash is an ordinary character, and a quote only
      // opens or closes a stretch.
      {"p a\\\"b c\\\"", {"a\\b c\\"}},
      // An empty quoted item does not count, with the separators after it.
      {"p \"\" out.csv", {"out.csv"}},
      {"p \"\"\"\"  \"\" a", {"a"}},
      {"p \"\"a", {"a"}},
      {"p a\"\"b", {"ab"}},
      // A NUL ends the line.
      {std::string("p a\0b c", 7), {"a"}},
      // A lone quote at the end opens an empty stretch: an empty item.
      {"p a \"", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.items) << c.line;
}

}  // namespace
}  // namespace map2csv
