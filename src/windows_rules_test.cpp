/*
 * Feeds plain numbers and flags to the two decision functions and compares the results with
 * expected codes and channels, so no Windows call is involved.
 */
#include "windows_rules.h"

#include <gtest/gtest.h>

namespace map2csv {
namespace {

TEST(WindowsRulesTest, ErrorNumbers) {
  struct Case {
    std::uint32_t error;
    IoCode code;
  } cases[] = {
      {0, {}},
      {2, IoCode::Named(IoCode::kFileNotFound)},
      {3, IoCode::Named(IoCode::kBadFileName)},
      {4, IoCode::Named(IoCode::kTooManyOpenFiles)},
      {5, IoCode::Named(IoCode::kAccessDenied)},
      {112, IoCode::Named(IoCode::kDiskFull)},
      {39, IoCode::Named(IoCode::kDiskFull)},
      {6, IoCode::OtherSystemError(6)},      // invalid handle
      {32, IoCode::OtherSystemError(32)},    // sharing violation
      {109, IoCode::OtherSystemError(109)},  // broken pipe
  };
  // All rows share this one check, so the streamed error number is what tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(CodeFromWindowsError(c.error), c.code) << c.error;
}

TEST(WindowsRulesTest, ReportChannel) {
  EXPECT_EQ(ChooseReportChannel({true, true, true}), ReportChannel::kConsole);
  EXPECT_EQ(ChooseReportChannel({true, false, true}), ReportChannel::kFileOrPipe);
  // Started without a console and without redirection.
  EXPECT_EQ(ChooseReportChannel({false, false, false}), ReportChannel::kMessageBox);
  // A handle alone is not enough: with neither a console nor a known file type, the choice falls
  // through to the message box.
  EXPECT_EQ(ChooseReportChannel({true, false, false}), ReportChannel::kMessageBox);
}

}  // namespace
}  // namespace map2csv
