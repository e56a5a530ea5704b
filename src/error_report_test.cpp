/*
 * Compares the texts of result codes and whole reports with literal UTF-8 strings, so a change to
 * a single byte of the wording fails here. The code texts are tested first on their own, then as
 * the second line of a report. The last test looks at how the place number is written.
 */
#include "error_report.h"

#include <gtest/gtest.h>

namespace map2csv {
namespace {

// The numbers 2 and 5 appear both as named codes and as system errors, which proves that the kind
// of code, not its number alone, picks the text.
TEST(IoCodeTextTest, TextsByMeaning) {
  struct Case {
    IoCode code;
    const char* text;
  } cases[] = {
      {IoCode::Named(2), "ﾌｧｲﾙが見つかりません"},
      {IoCode::Named(3), "不正なﾌｧｲﾙ名です"},
      {IoCode::Named(4), "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
      {IoCode::Named(5), "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
      {IoCode::Named(100), "ﾌｧｲﾙの末尾以降を読み込みました"},
      {IoCode::Named(101), "ﾃﾞｨｽｸがいっぱいです"},
      {IoCode::Named(106), "入力値が数値ではありません"},
      {IoCode::Named(103), "I/O ｴﾗｰ (103)"},
      {IoCode::Named(105), "I/O ｴﾗｰ (105)"},
      {IoCode::Named(1), "I/O ｴﾗｰ (1)"},
      // A system error number without a text of its own is shown as itself,
      // even where the number matches a named code.
      {IoCode::OtherSystemError(5), "I/O ｴﾗｰ (5)"},
      {IoCode::OtherSystemError(2), "I/O ｴﾗｰ (2)"},
      {IoCode::OtherSystemError(27), "I/O ｴﾗｰ (27)"},
      {IoCode::OtherSystemError(1234567), "I/O ｴﾗｰ (1234567)"},
  };
  for (const Case& c : cases) EXPECT_EQ(IoCodeText(c.code), c.text) << c.code.number();
}

TEST(ErrorReportTest, TwoLinesEachEndedByLf) {
  EXPECT_EQ(FormatErrorReport("map2csv", Place::kWriteRow, IoCode::Named(IoCode::kDiskFull)),
            "EInOutErrorがﾓｼﾞｭｰﾙ map2csv の 00401240 で発生しました。\n"
            "ﾃﾞｨｽｸがいっぱいです.\n");
  EXPECT_EQ(FormatErrorReport("tool.exe", Place::kWriteBanner, IoCode::Named(IoCode::kNotOpen)),
            "EInOutErrorがﾓｼﾞｭｰﾙ tool.exe の 00401100 で発生しました。\n"
            "I/O ｴﾗｰ (103).\n");
}

// The place is cast from a number that no enumerator has, which the enum's fixed underlying type
// allows. Its letters and six digits show both the upper case and the padding.
TEST(ErrorReportTest, PlacesAreEightUpperCaseHexDigits) {
  const std::string report =
      FormatErrorReport("m", static_cast<Place>(0xABCDEFu), IoCode::OtherSystemError(9));
  EXPECT_EQ(report,
            "EInOutErrorがﾓｼﾞｭｰﾙ m の 00ABCDEF で発生しました。\n"
            "I/O ｴﾗｰ (9).\n");
}

}  // namespace
}  // namespace map2csv
