/*
 * Runs the whole converter against an in-memory platform and checks what it leaves behind: the CSV
 * bytes, standard output, the error report, the exit status and the untouched map. Each test fills
 * a Session's platform, calls Convert once and then inspects the platform. Calls pass through a
 * fault layer on the way, which counts them by kind and can make the nth one fail. The first tests
 * cover the conversion rules, the next ones the arguments and messages, and the last ones the
 * place and text reported for each failure.
 */
#include "Unit1.h"

#include <gtest/gtest.h>

#include <string>

#include "fault_platform.h"
#include "map_text.h"
#include "memory_platform.h"

namespace map2csv {
namespace {

using testing::DetailLine;
using testing::Entry;
using testing::FaultPlatform;
using testing::HeadLine;
using testing::MemoryPlatform;
using Call = FaultPlatform::Call;

// Builds the exact report text for a place and an error text, including the final newline, so
// comparisons with standard_error cover every byte.
std::string Report(const char* place, const char* text) {
  return std::string("EInOutErrorがﾓｼﾞｭｰﾙ map2csv の ") + place + " で発生しました。\n" + text +
         "\n";
}

// The platform must be declared before faulty, which is initialised from it. The status starts at
// -1, which is neither exit status, so it cannot pass for the result of a run.
struct Session {
  MemoryPlatform platform;
  FaultPlatform faulty{platform};
  int status = -1;

  int Convert(std::string first, std::string second) {
    status = ConvertMapFile({std::move(first), std::move(second)}, faulty);
    return status;
  }
  // A missing file gives "<no file>", so that a CSV that was never made can be told from an empty
  // one.
  std::string Csv(const std::string& path = "out.csv") const {
    const auto file = platform.Find(path);
    return file ? file->bytes : "<no file>";
  }
};

// --- The conversion ---

struct ConversionCase {
  const char* name;
  std::string map;
  std::string csv;
};

// Sizes 1, 2 and 4 become the codes 1, 3 and 6; size 8 gives no row. The 300-byte name is cut to
// 252 because 255 bytes of the line are kept and the prefix takes 3. A detail line must have its
// 73rd byte, the blank after the asterisk. A line after a head line is used up as its detail line
// even if it is a head line itself: in a, b, c, detail, b is spent on a, and the row belongs to c.
const ConversionCase kConversionCases[] = {
    {"WorkedExample", Entry("g_speed", "000A0B4C", " 2"), "000A0B4C,g_speed(3),0\r\n"},
    {"EmptyMap", "", ""},
    {"TypeCodes",
     Entry("a", "00000001", " 1") + Entry("b", "00000002", " 2") + Entry("c", "00000004", " 4") +
         Entry("d", "00000008", " 8"),
     "00000001,a(1),0\r\n00000002,b(3),0\r\n00000004,c(6),0\r\n"},
    {"EmptyName", Entry("", "000A0B4C", " 1"), "000A0B4C,(1),0\r\n"},
    {"UnderscoreName", Entry("_x", "000A0B4C", " 1"), "000A0B4C,_x(1),0\r\n"},
    {"TrailingBlanksInName", Entry("v  ", "000A0B4C", " 1"), "000A0B4C,v  (1),0\r\n"},
    {"NameWithCommaAndQuote", Entry("a,\"b", "000A0B4C", " 1"), "000A0B4C,a,\"b(1),0\r\n"},
    {"LongHeadLineGives252ByteName", Entry(std::string(300, 'n'), "000A0B4C", " 4"),
     "000A0B4C," + std::string(252, 'n') + "(6),0\r\n"},
    {"DetailLineOf72Bytes",
     HeadLine("v") + "\r\n" + DetailLine("000A0B4C", " 1", "data ,g         *") + "\r\n", ""},
    {"AddressOutsideTheLowRange", Entry("v", "001A0B4C", " 1"), ""},
    {"LowerCaseAddress", Entry("v", "000a0b4c", " 1"), "000a0b4c,v(1),0\r\n"},
    {"LocalSymbol", Entry("v", "000A0B4C", " 1", "data ,l         * "), ""},
    {"Function", Entry("v", "000A0B4C", " 1", "func ,g         * "), ""},
    {"TwoHeadLinesInARow",
     HeadLine("first") + "\r\n" + HeadLine("second") + "\r\n" + DetailLine("000A0B4C", " 1") +
         "\r\n",
     ""},
    {"HeadLineAsLastLine", Entry("a", "00000001", " 1") + HeadLine("b"), "00000001,a(1),0\r\n"},
    {"HeadLineAsLastLineWithLineEnd", HeadLine("b") + "\r\n", ""},
    {"DetailLineWithoutLineEnd", HeadLine("v") + "\r\n" + DetailLine("000A0B4C", " 1"),
     "000A0B4C,v(1),0\r\n"},
    {"CtrlZEndsTheInput", Entry("a", "00000001", " 1") + "\x1a" + Entry("b", "00000002", " 1"),
     "00000001,a(1),0\r\n"},
    {"LfOnlyLineBreaks", HeadLine("v") + "\n" + DetailLine("000A0B4C", " 1") + "\n", ""},
    {"LoneCrLineBreaks", HeadLine("v") + "\r" + DetailLine("000A0B4C", " 1") + "\r",
     "000A0B4C,v(1),0\r\n"},
    {"DroppedDetailLineIsNotAHeadLine",
     HeadLine("a") + "\r\n" + HeadLine("b") + "\r\n" + HeadLine("c") + "\r\n" +
         DetailLine("00000003", " 1") + "\r\n",
     "00000003,c(1),0\r\n"},
    {"OtherLinesAreSkipped",
     "Malvet Linker\r\n\r\nSECTION .data\r\n" + Entry("x", "00000010", " 2") + "  Total 1\r\n" +
         Entry("y", "00000020", " 4"),
     "00000010,x(3),0\r\n00000020,y(6),0\r\n"},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, WritesTheRowsOfTheKeptEntries) {
  const ConversionCase& test = GetParam();
  // Small chunks split head lines, detail lines and CR LF pairs across reads; the largest brings
  // each of these maps in at once. The result must not depend on this.
  for (std::size_t chunk : {1u, 3u, 65536u}) {
    Session run;
    run.platform.AddFile("app.map", test.map);
    run.platform.read_chunk = chunk;
    EXPECT_EQ(run.Convert("app.map", "out.csv"), kExitSuccess);
    EXPECT_EQ(run.Csv(), test.csv) << "read chunk " << chunk;
    EXPECT_EQ(run.platform.Find("app.map")->bytes, test.map);
    EXPECT_EQ(run.platform.standard_output.bytes, "");
    EXPECT_EQ(run.platform.standard_error, "");
    EXPECT_EQ(run.platform.open_files(), 0);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Maps, ConversionTest, ::testing::ValuesIn(kConversionCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ConvertMapFileTest, RowsReachTheFileInWholeBlocksThenTheRestAtTheClose) {
  Session run;
  std::string map;
  std::string csv;
  // A row is 28 bytes for a one-digit number and 29 for a two-digit one: 10 * 28 + 30 * 29 = 1150
  // bytes in all, enough for several blocks.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "g_variable_" + std::to_string(i);
    map += Entry(name, "00001000", " 4");
    csv += "00001000," + name + "(6),0\r\n";
  }
  run.platform.AddFile("app.map", map);
  EXPECT_EQ(run.Convert("app.map", "out.csv"), kExitSuccess);
  EXPECT_EQ(run.Csv(), csv);
  const auto& writes = run.platform.Find("out.csv")->writes;
  // Stops the test here if nothing was written, because back() on an empty vector is undefined.
  ASSERT_FALSE(writes.empty());
  for (std::size_t i = 0; i + 1 < writes.size(); ++i) EXPECT_EQ(writes[i], 128u);
  // Here 1149 % 128 + 1 = 126, after eight full blocks. Subtracting 1 first makes an exact
  // multiple of 128 expect a last write of 128, not 0.
  EXPECT_EQ(writes.back(), (csv.size() - 1) % 128 + 1);
}

// --- The command line and the messages ---

TEST(ConvertMapFileTest, Switches) {
  struct Case {
    std::string first;
    std::string second;
    std::string output;
  } cases[] = {
      {"-N", "", "Zobrin Malvet MAP to CSV converter for Kestu Series\r\n"},
      {"-N", "out.csv", "Zobrin Malvet MAP to CSV converter for Kestu Series\r\n"},
      {"-V", "", "Ver.1.0\r\n"},
      {"-V", "-N", "Ver.1.0\r\n"},
  };
  // A switch is answered before any file is opened, and the second argument is then ignored, even
  // when it is a switch too.
  for (const Case& c : cases) {
    Session run;
    EXPECT_EQ(run.Convert(c.first, c.second), kExitSuccess);
    EXPECT_EQ(run.platform.standard_output.bytes, c.output);
    EXPECT_EQ(run.faulty.calls(Call::kOpenForReading), 0);
    EXPECT_EQ(run.faulty.calls(Call::kOpenForWriting), 0);
    EXPECT_FALSE(run.platform.Exists("out.csv"));
  }
}

TEST(ConvertMapFileTest, SwitchLookalikesAreMapPaths) {
  // Switches are compared whole and with case, so a different case, an extra character or a blank
  // makes the argument a map path. No such map exists, which still counts as success.
  for (const char* path : {"-n", "-v", "-N1", "-V ", " -N", "N", "--N"}) {
    Session run;
    EXPECT_EQ(run.Convert(path, "out.csv"), kExitSuccess);
    EXPECT_EQ(run.platform.standard_output.bytes, "No input file\r\n") << path;
    EXPECT_FALSE(run.platform.Exists("out.csv"));
  }
  // A file of such a name is converted.
  Session run;
  run.platform.AddFile("-n", Entry("v", "00000001", " 1"));
  EXPECT_EQ(run.Convert("-n", "out.csv"), kExitSuccess);
  EXPECT_EQ(run.Csv(), "00000001,v(1),0\r\n");
}

// Only the first argument is compared with the switches.
TEST(ConvertMapFileTest, SwitchAsSecondArgumentIsTheCsvPath) {
  Session run;
  run.platform.AddFile("app.map", Entry("v", "00000001", " 1"));
  EXPECT_EQ(run.Convert("app.map", "-V"), kExitSuccess);
  EXPECT_EQ(run.Csv("-V"), "00000001,v(1),0\r\n");
  EXPECT_EQ(run.platform.standard_output.bytes, "");
}

// The map is opened first, and a failure there ends the run before the CSV could be emptied.
TEST(ConvertMapFileTest, MissingMapLeavesTheCsvAlone) {
  Session run;
  run.platform.AddFile("out.csv", "keep me");
  EXPECT_EQ(run.Convert("missing.map", "out.csv"), kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "No input file\r\n");
  EXPECT_EQ(run.Csv(), "keep me");
  EXPECT_EQ(run.faulty.calls(Call::kOpenForWriting), 0);
}

TEST(ConvertMapFileTest, DirectoryAsMapIsNoInputFile) {
  Session run;
  run.platform.AddFile("maps", "")->directory = true;
  EXPECT_EQ(run.Convert("maps", "out.csv"), kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "No input file\r\n");
}

TEST(ConvertMapFileTest, CsvThatCannotBeMade) {
  Session run;
  run.platform.AddFile("app.map", Entry("v", "00000001", " 1"));
  // A CSV that cannot be made is answered with a message on standard output and exit status 0, not
  // with an error report.
  EXPECT_EQ(run.Convert("app.map", "no/such/dir/out.csv"), kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "Cannot make no/such/dir/out.csv\r\n");
  EXPECT_EQ(run.platform.standard_error, "");
}

TEST(ConvertMapFileTest, MapAsItsOwnCsvIsRefusedAndKept) {
  const std::string map = Entry("v", "00000001", " 1");
  // The second name is a link to the same file, so comparing paths would not be enough; the CSV is
  // opened with the map's handle to compare against. The refusal must come before the file is
  // emptied.
  for (const char* name : {"app.map", "link.map"}) {
    Session run;
    run.platform.AddFile("app.map", map);
    run.platform.Link("app.map", "link.map");
    EXPECT_EQ(run.Convert("app.map", name), kExitSuccess);
    EXPECT_EQ(run.platform.standard_output.bytes, std::string("Cannot make ") + name + "\r\n");
    EXPECT_EQ(run.platform.Find("app.map")->bytes, map);
  }
}

TEST(ConvertMapFileTest, Filter) {
  Session run;
  run.platform.standard_input = Entry("v", "00000001", " 1");
  EXPECT_EQ(run.Convert("", ""), kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "00000001,v(1),0\r\n");
  EXPECT_EQ(run.faulty.calls(Call::kOpenForReading), 0);
  EXPECT_EQ(run.faulty.calls(Call::kOpenForWriting), 0);
  // The standard streams are not the converter's to close, so closing both streams at the end must
  // not reach the platform.
  EXPECT_EQ(run.faulty.calls(Call::kClose), 0);
}

TEST(ConvertMapFileTest, MapAsFileAndCsvOnStandardOutput) {
  Session run;
  run.platform.AddFile("out.csv", Entry("v", "00000001", " 1"));
  // As after an empty quoted first item: the map is out.csv, the CSV goes to
  // standard output.
  EXPECT_EQ(ConvertMapFile(TakeArguments(std::vector<std::string>{"", "out.csv"}), run.faulty),
            kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "00000001,v(1),0\r\n");
}

TEST(ConvertMapFileTest, MessageOnATerminal) {
  // On a terminal too, the message and its line end must go out as a single write: 7 characters
  // plus CR LF make 9 bytes.
  Session run;
  run.platform.standard_output.terminal = true;
  EXPECT_EQ(run.Convert("-V", ""), kExitSuccess);
  EXPECT_EQ(run.platform.standard_output.bytes, "Ver.1.0\r\n");
  EXPECT_EQ(run.platform.standard_output.writes, std::vector<std::size_t>{9});
}

// --- Failures ---

TEST(ConvertMapFileTest, MessageWithoutStandardOutput) {
  struct Case {
    std::string first;
    std::string second;
    const char* place;
  } cases[] = {
      {"-N", "", "00401100"},
      {"-V", "", "00401110"},
      {"missing.map", "out.csv", "00401120"},
      {"app.map", "no/dir/out.csv", "00401130"},
      {"app.map", "app.map", "00401130"},
      // An empty second argument needs standard output for the CSV; without
      // it the CSV cannot be made, and that cannot be said either.
      {"app.map", "", "00401130"},
  };
  // The same cases end with status 0 when standard output exists. Here the message itself fails as
  // not open (103), and the place tells which message was lost.
  const std::string map = Entry("v", "00000001", " 1");
  for (const Case& c : cases) {
    Session run;
    run.platform.AddFile("app.map", map);
    run.platform.standard_output_absent = true;
    EXPECT_EQ(run.Convert(c.first, c.second), kExitFailure);
    EXPECT_EQ(run.platform.standard_error, Report(c.place, "I/O ｴﾗｰ (103).")) << c.first;
    EXPECT_EQ(run.platform.Find("app.map")->bytes, map);
  }
}

TEST(ConvertMapFileTest, MessageThatCannotBeWrittenOut) {
  Session run;
  // A fault names the kind of call, which occurrence of it fails, counted from 1, and the code it
  // returns. Message flushes at once, so the first write already falls inside the run.
  run.faulty.faults = {{Call::kWrite, 1, IoCode::Named(IoCode::kDiskFull)}};
  EXPECT_EQ(run.Convert("-N", ""), kExitFailure);
  EXPECT_EQ(run.platform.standard_error, Report("00401100", "ﾃﾞｨｽｸがいっぱいです."));
}

TEST(ConvertMapFileTest, AbsentStandardInputFailsAtTheFirstEndTest) {
  Session run;
  // An absent standard input does not fail at the open, so there is no "No input file"; the error
  // appears only when the first end test reads.
  run.platform.standard_input_absent = true;
  EXPECT_EQ(run.Convert("", "out.csv"), kExitFailure);
  EXPECT_EQ(run.platform.standard_error, Report("00401200", "I/O ｴﾗｰ (9)."));
  // The CSV had been made before the first read.
  EXPECT_EQ(run.Csv(), "");
}

TEST(ConvertMapFileTest, AbsentStandardErrorStillFails) {
  Session run;
  run.platform.standard_input_absent = true;
  run.platform.standard_error_absent = true;
  // With nowhere to show the report, the exit status is the only sign of the failure.
  EXPECT_EQ(run.Convert("", ""), kExitFailure);
  EXPECT_EQ(run.platform.standard_error, "");
}

TEST(ConvertMapFileTest, EachFailingOperationHasItsPlace) {
  // Two entries whose rows fill more than one block, read one byte at a time
  // so that the nth read falls where the case wants it.
  const std::string map = Entry(std::string(100, 'a'), "00000001", " 1") +
                          Entry(std::string(100, 'b'), "00000002", " 2");
  const std::string csv = "00000001," + std::string(100, 'a') + "(1),0\r\n" + "00000002," +
                          std::string(100, 'b') + "(3),0\r\n";
  // Prefix, name and CR LF: 105 bytes. With one byte per read, read 1 is the first end test, read
  // 2 falls inside the head line, and read 106 is the end test after it.
  const std::size_t head = 3 + 100 + 2;
  // A detail line has 73 bytes plus CR LF. Read 107 therefore falls inside the first one, and read
  // 105 + 75 + 1 = 181 is the end test before the second entry.
  const std::size_t detail = 73 + 2;
  const IoCode io_error = IoCode::OtherSystemError(5);
  // The csv field is what the file holds after the failure. A row is 116 bytes, so the first block
  // of 128 fills only with the second row, and the remaining 104 bytes go out when the CSV is
  // closed. Earlier read failures thus leave the file empty, since held rows are dropped. Close 1
  // is the map and close 2 the CSV, whose bytes are complete by then.
  struct Case {
    const char* what;
    FaultPlatform::Fault fault;
    const char* place;
    std::string csv;
  } cases[] = {
      {"first end test", {Call::kRead, 1, io_error}, "00401200", ""},
      {"reading a head line", {Call::kRead, 2, io_error}, "00401210", ""},
      {"end test after the head line",
       {Call::kRead, static_cast<int>(head) + 1, io_error},
       "00401220",
       ""},
      {"reading the detail line",
       {Call::kRead, static_cast<int>(head) + 2, io_error},
       "00401230",
       ""},
      {"end test before the second entry",
       {Call::kRead, static_cast<int>(head + detail) + 1, io_error},
       "00401200",
       ""},
      {"writing the second row", {Call::kWrite, 1, io_error}, "00401240", ""},
      {"closing the map", {Call::kClose, 1, io_error}, "00401300", csv.substr(0, 128)},
      {"closing the CSV", {Call::kClose, 2, io_error}, "00401310", csv},
      {"writing out at the close",
       {Call::kWrite, 2, IoCode::Named(IoCode::kDiskFull)},
       "00401310",
       csv.substr(0, 128)},
  };
  for (const Case& c : cases) {
    Session run;
    run.platform.AddFile("app.map", map);
    run.platform.read_chunk = 1;
    run.faulty.faults = {c.fault};
    EXPECT_EQ(run.Convert("app.map", "out.csv"), kExitFailure) << c.what;
    // A full disk has a text of its own, while the other code used here is shown by its number.
    const char* text = c.fault.code == io_error ? "I/O ｴﾗｰ (5)." : "ﾃﾞｨｽｸがいっぱいです.";
    EXPECT_EQ(run.platform.standard_error, Report(c.place, text)) << c.what;
    EXPECT_EQ(run.Csv(), c.csv) << c.what;
    EXPECT_EQ(run.platform.Find("app.map")->bytes, map) << c.what;
  }
}

}  // namespace
}  // namespace map2csv
