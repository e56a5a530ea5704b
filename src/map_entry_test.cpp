/*
 * Checks the recognition of head and detail lines, the size codes and the layout of a CSV row.
 * Detail lines come from one helper whose defaults form a valid line, so a case changes just the
 * field it is about. Tables cover chosen lines, and two loops then cut or alter a valid line byte
 * by byte.
 */
#include "map_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace map2csv {
namespace {

// A detail line laid out column by column: 34 blanks, the address (35-42),
// columns 43-50, the size (51-52), columns 53-55, the attribute (56-73) and
// whatever follows.
std::string Detail(std::string address = "000A0B4C", std::string size = " 2",
                   std::string attribute = "data ,g         * ", std::string tail = "",
                   std::string indent = std::string(34, ' '), std::string gap1 = "        ",
                   std::string gap2 = "   ") {
  // The defaults add up to 34 + 8 + 8 + 2 + 3 + 18 = 73 bytes, which ends the line exactly at the
  // attribute's last column. An argument of another length shifts every field after it.
  return indent + address + gap1 + size + gap2 + attribute + tail;
}

// The name is whatever follows the three prefix bytes, so "  _" alone is a head line with an empty
// name, which differs from no name at all. In "  __x" the second underscore belongs to the name.
TEST(HeadLineTest, NameIsColumnFourToTheEnd) {
  struct Case {
    std::string line;
    std::optional<std::string> name;
  } cases[] = {
      {"  _g_speed", "g_speed"},
      {"  _", ""},
      {"  __x", "_x"},
      {"  _name  ", "name  "},
      {"  _a,b\"c", "a,b\"c"},
      {"  _" + std::string(252, 'n'), std::string(252, 'n')},
      {" _g_speed", std::nullopt},
      {"   _g_speed", std::nullopt},
      {"\t_g_speed", std::nullopt},
      {"  -g_speed", std::nullopt},
      {"  ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The view points into `c.line`, which outlives it.
    const std::optional<std::string_view> name = HeadLineName(c.line);
    // ASSERT rather than EXPECT: it leaves the test on a mismatch, so `*c.name` below is read only
    // when it holds a value.
    ASSERT_EQ(name.has_value(), c.name.has_value()) << "'" << c.line << "'";
    if (name) {
      EXPECT_EQ(*name, *c.name) << "'" << c.line << "'";
    }
  }
}

// The text must be exactly two bytes, a blank and then the digit, so " 1 " and "1" both give 0, as
// does "01".
TEST(TypeCodeTest, SizesOneTwoAndFourOnly) {
  struct Case {
    const char* size;
    int code;
  } cases[] = {
      {" 1", 1}, {" 2", 3}, {" 4", 6},  {" 8", 0},  {" 3", 0}, {"10", 0}, {"  ", 0},
      {"1 ", 0}, {"01", 0}, {"\t1", 0}, {" 1 ", 0}, {"1", 0},  {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeCode(c.size), c.code) << "'" << c.size << "'";
}

TEST(DetailLineTest, WorkedExample) {
  const std::string line = Detail();
  ASSERT_EQ(line.size(), 73u);
  const std::optional<DetailFields> fields = MatchDetailLine(line);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->address, "000A0B4C");
  EXPECT_EQ(fields->type_code, 3);
}

TEST(DetailLineTest, KeepsOrDropsTheEntry) {
  struct Case {
    const char* what;
    std::string line;
    // Empty when the line must be dropped; `code` is then not compared.
    std::optional<std::string> address;
    int code = 0;
  } cases[] = {
      {"size 1", Detail("000A0B4C", " 1"), "000A0B4C", 1},
      {"size 4", Detail("00000010", " 4"), "00000010", 6},
      {"lower-case address kept as written", Detail("000a0b4c", " 4"), "000a0b4c", 6},
      {"anything after column 73", Detail("000A0B4C", " 2", "data ,g         * ", " junk"),
       "000A0B4C", 3},
      {"any bytes in columns 43-50 and 53-55",
       Detail("000A0B4C", " 1", "data ,g         * ", "", std::string(34, ' '), "zzzzzzzz", "\t,x"),
       "000A0B4C", 1},
      {"address not starting 000", Detail("001A0B4C", " 2"), std::nullopt},
      {"address 00 then a letter", Detail("00A00B4C", " 2"), std::nullopt},
      {"size 8", Detail("000A0B4C", " 8"), std::nullopt},
      {"size 3", Detail("000A0B4C", " 3"), std::nullopt},
      {"size 10", Detail("000A0B4C", "10"), std::nullopt},
      {"size blank", Detail("000A0B4C", "  "), std::nullopt},
      {"local symbol", Detail("000A0B4C", " 2", "data ,l         * "), std::nullopt},
      {"function", Detail("000A0B4C", " 2", "func ,g         * "), std::nullopt},
      {"upper-case attribute", Detail("000A0B4C", " 2", "DATA ,g         * "), std::nullopt},
      {"blank in column 73 missing", Detail("000A0B4C", " 2", "data ,g         *"), std::nullopt},
      {"attribute shifted by one", Detail("000A0B4C", " 2", " data ,g         * "), std::nullopt},
      {"indent of 33 blanks",
       Detail("000A0B4C", " 2", "data ,g         * ", "", std::string(33, ' ') + "x"),
       std::nullopt},
      {"tab in the indent",
       Detail("000A0B4C", " 2", "data ,g         * ", "", "\t" + std::string(33, ' ')),
       std::nullopt},
      {"empty line", "", std::nullopt},
      {"a head line", "  _g_speed", std::nullopt},
      {"blanks only", std::string(80, ' '), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<DetailFields> fields = MatchDetailLine(c.line);
    ASSERT_EQ(fields.has_value(), c.address.has_value()) << c.what;
    if (fields) {
      EXPECT_EQ(fields->address, *c.address) << c.what;
      EXPECT_EQ(fields->type_code, c.code) << c.what;
    }
  }
}

// The attribute ends at column 73, so every cut, from 0 to 72 bytes, is too short.
TEST(DetailLineTest, EveryPrefixOfAValidLineIsDropped) {
  const std::string line = Detail();
  for (std::size_t length = 0; length < line.size(); ++length) {
    EXPECT_FALSE(MatchDetailLine(std::string_view(line).substr(0, length))) << length;
  }
  // The whole line is kept, which shows that the cutting alone caused the failures above.
  EXPECT_TRUE(MatchDetailLine(line));
}

TEST(DetailLineTest, AnyChangedByteOfTheAttributeDropsTheEntry) {
  const std::string line = Detail();
  for (std::size_t column = 56; column <= 73; ++column) {
    std::string changed = line;
    // The new byte must differ from the old one, or the line would still be valid.
    changed[column - 1] = changed[column - 1] == 'x' ? 'y' : 'x';
    EXPECT_FALSE(MatchDetailLine(changed)) << "column " << column;
  }
}

TEST(RowTest, Layout) {
  // One buffer serves all the rows. Each returned view points into it and is compared before the
  // next call overwrites it.
  RowBuffer row;
  EXPECT_EQ(FormatRow({"000A0B4C", 3}, "g_speed", row), "000A0B4C,g_speed(3),0");
  EXPECT_EQ(FormatRow({"000A0B4C", 1}, "", row), "000A0B4C,(1),0");
  EXPECT_EQ(FormatRow({"000a0b4c", 6}, "a,b\"c ", row), "000a0b4c,a,b\"c (6),0");
  const std::string longest(kMaxNameLength, 'n');
  EXPECT_EQ(FormatRow({"00000000", 6}, longest, row), "00000000," + longest + "(6),0");
  // The longest name fills the buffer exactly: 8 + 1 + 252 + 1 + 1 + 3 = 266 bytes.
  EXPECT_EQ(FormatRow({"00000000", 6}, longest, row).size(), kMaxRowLength);
}

}  // namespace
}  // namespace map2csv
