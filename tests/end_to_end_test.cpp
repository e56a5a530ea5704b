// The built map2csv, run as a user runs it: every byte it writes to the CSV,
// standard output and standard error, and its exit status.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "map_text.h"
#include "subprocess.h"

namespace map2csv::testing {
namespace {

constexpr char kBanner[] = "Zobrin Malvet MAP to CSV converter for Kestu Series\r\n";

// Builds the whole expected standard error text, which the tests compare byte for byte. Lines here
// end in a bare LF, while the messages on standard output end in CR LF. The module is a parameter
// because the report carries the name of the program file.
std::string Report(const std::string& module, const char* place, const char* text) {
  return "EInOutErrorがﾓｼﾞｭｰﾙ " + module + " の " + place + " で発生しました。\n" + text + "\n";
}
std::string Report(const char* place, const char* text) { return Report("map2csv", place, text); }

// Three entries, of which only two give rows: the one marked "data ,l" is left out of kCsv. The
// rows keep the order of the map, not of the addresses, so 000A0B4C comes before 00000010.
const std::string kMap = "Malvet Linker\r\n\r\n" + Entry("g_speed", "000A0B4C", " 2") +
                         Entry("g_local", "000A0B50", " 1", "data ,l         * ") +
                         Entry("g_flags", "00000010", " 1");
const std::string kCsv = "000A0B4C,g_speed(3),0\r\n00000010,g_flags(1),0\r\n";

// A map whose rows fill several 128-byte blocks.
std::string ManyEntries(int count, std::string* csv) {
  // Returns the map and appends the matching rows to *csv, so the caller passes an empty string. A
  // row is 25 bytes for a one-digit index and 26 for two digits: 20 entries give 510 bytes of CSV,
  // 50 give 1290.
  std::string map;
  for (int i = 0; i < count; ++i) {
    const std::string name = "g_value_" + std::to_string(i);
    map += Entry(name, "00002000", " 4");
    *csv += "00002000," + name + "(6),0\r\n";
  }
  return map;
}

// GoogleTest builds a new fixture object for each test, so tests do not share dir_. The table rows
// and loop rounds within one test do share it and see the files left by earlier ones.
class EndToEndTest : public ::testing::Test {
 protected:
  // Takes the options by value, because it sets the working directory itself. This is what lets a
  // test write a file through Path("app.map") and then name it to the program as plain "app.map".
  Outcome RunIn(RunOptions options) {
    options.cwd = dir_.path();
    return RunProgram(options);
  }
  std::string Path(const std::string& name) const { return dir_ / name; }
  TempDir dir_;
};

TEST_F(EndToEndTest, SampleMapGivesTheSampleCsv) {
  const Outcome run = RunIn({.args = {MAP2CSV_SOURCE_DIR "/examples/sample.map", Path("out.csv")}});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(Path("out.csv")), ReadFile(MAP2CSV_SOURCE_DIR "/examples/sample.csv"));
}

TEST_F(EndToEndTest, ConvertsAMapIntoACsv) {
  WriteFile(Path("app.map"), kMap);
  // The old content is much longer than the 46 bytes of kCsv, so overwriting without emptying
  // would leave a tail of 'o' and fail the comparison below.
  WriteFile(Path("vars.csv"), std::string(1000, 'o'));  // emptied first
  // Only the first two arguments matter here: the third is ignored, and "-N" in fourth place does
  // not act as a switch.
  const Outcome run = RunIn({.args = {"app.map", "vars.csv", "ignored", "-N"}});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(Path("vars.csv")), kCsv);
  EXPECT_EQ(ReadFile(Path("app.map")), kMap);
}

TEST_F(EndToEndTest, EmptyMapGivesAnEmptyCsv) {
  WriteFile(Path("empty.map"), "");
  const Outcome run = RunIn({.args = {"empty.map", "out.csv"}});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(Path("out.csv")), "");
}

TEST_F(EndToEndTest, LongPathsAreUsedAsTyped) {
  std::string dir = dir_.path();
  std::string relative;
  for (int i = 0; i < 6; ++i) {
    // Six levels of 61 characters make a relative path of 366, while each single name stays at 60,
    // well within the usual limit for one file name.
    relative += std::string(60, static_cast<char>('a' + i)) + "/";
    // create_directory makes one level only, so it has to run at each step, when the parent
    // already exists.
    std::filesystem::create_directory(dir + "/" + relative);
  }
  WriteFile(dir + "/" + relative + "app.map", kMap);
  ASSERT_GT(relative.size(), 256u);
  const Outcome run = RunIn({.args = {relative + "app.map", relative + "out.csv"}});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(ReadFile(dir + "/" + relative + "out.csv"), kCsv);
}

// --- Switches ---

TEST_F(EndToEndTest, SwitchesAnswerAndOpenNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-N"}, kBanner},
      {{"-N", "out.csv"}, kBanner},
      {{"-N", "app.map", "out.csv"}, kBanner},
      {{"-V"}, "Ver.1.0\r\n"},
      {{"-V", "out.csv", "x"}, "Ver.1.0\r\n"},
      {{"", "-V", "out.csv"}, "Ver.1.0\r\n"},  // empty items do not count
  };
  // app.map is never created here, yet the row that names it still gets the banner and status 0:
  // the switch is answered without the map being opened.
  for (const Case& c : cases) {
    const Outcome run = RunIn({.args = c.args});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(FileExists(Path("out.csv")));
  }
}

TEST_F(EndToEndTest, CaseVariantsOfTheSwitchesArePaths) {
  for (const char* name : {"-n", "-v", "-N1", "-VN"}) {
    // The second half of the previous round leaves a CSV behind, which would make the check for a
    // missing file below fail.
    std::filesystem::remove(Path("out.csv"));
    // No file of this name exists yet, so treating the argument as a path must end in the
    // missing-input message and not in a switch's answer.
    Outcome run = RunIn({.args = {name, "out.csv"}});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, "No input file\r\n") << name;
    EXPECT_FALSE(FileExists(Path("out.csv")));

    // Now the same argument names a real map and is converted, which shows that it was taken as a
    // path in both runs.
    WriteFile(Path(name), kMap);
    run = RunIn({.args = {name, "out.csv"}});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(ReadFile(Path("out.csv")), kCsv) << name;
  }
}

TEST_F(EndToEndTest, SwitchAsSecondArgumentIsTheCsvPath) {
  WriteFile(Path("app.map"), kMap);
  // The same text in first place would print the version. After a map path it is just a file name.
  const Outcome run = RunIn({.args = {"app.map", "-V"}});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(Path("-V")), kCsv);
}

// --- The two open failures ---

TEST_F(EndToEndTest, MapThatCannotBeOpened) {
  WriteFile(Path("out.csv"), "keep");
  std::filesystem::create_directory(Path("adir"));
  // In order: a missing file, a directory, a missing parent directory, and a regular file used as
  // a directory.
  for (const char* map : {"missing.map", "adir", "no/such/app.map", "out.csv/app.map"}) {
    const Outcome run = RunIn({.args = {map, "out.csv"}});
    EXPECT_EQ(run.exit.status, 0) << map;
    EXPECT_EQ(run.out, "No input file\r\n") << map;
    EXPECT_EQ(run.err, "") << map;
    // The old CSV survives because the map is opened first. Making the CSV before that would
    // already have emptied it.
    EXPECT_EQ(ReadFile(Path("out.csv")), "keep") << map;
  }
}

TEST_F(EndToEndTest, CsvThatCannotBeMade) {
  WriteFile(Path("app.map"), kMap);
  std::filesystem::create_directory(Path("adir"));
  for (const char* csv : {"no/such/dir/out.csv", "adir", "app.map/out.csv"}) {
    const Outcome run = RunIn({.args = {"app.map", csv}});
    // An open failure is an answer to the user, not an error report: the message goes to standard
    // output, standard error stays empty and the status is 0.
    EXPECT_EQ(run.exit.status, 0) << csv;
    EXPECT_EQ(run.out, std::string("Cannot make ") + csv + "\r\n");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(ReadFile(Path("app.map")), kMap);
}

TEST_F(EndToEndTest, MapAsItsOwnCsvByAnyName) {
  WriteFile(Path("app.map"), kMap);
  std::filesystem::create_directory(Path("sub"));
  // A symbolic link's target is resolved from the directory of the link, so the bare name is
  // enough. The hard link below is made from the test's own working directory and needs full
  // paths.
  std::filesystem::create_symlink("app.map", Path("soft.map"));
  std::filesystem::create_hard_link(Path("app.map"), Path("hard.map"));
  // The hard link is a separate name with nothing to resolve, so comparing path texts or resolved
  // links would miss it. The directory "sub" exists only to make "sub/../app.map" a valid path.
  const std::string names[] = {"app.map",  "./app.map", Path("app.map"), "sub/../app.map",
                               "soft.map", "hard.map",  ".//app.map"};
  for (const std::string& csv : names) {
    const Outcome run = RunIn({.args = {"app.map", csv}});
    EXPECT_EQ(run.exit.status, 0) << csv;
    EXPECT_EQ(run.out, "Cannot make " + csv + "\r\n");
    EXPECT_EQ(run.err, "");
    // The message alone is not enough: opening the CSV with truncation before noticing that both
    // are one file would have emptied the map.
    EXPECT_EQ(ReadFile(Path("app.map")), kMap) << csv;
  }
  // The other way round too: the map by a link, the CSV by its own name.
  const Outcome run = RunIn({.args = {"soft.map", "app.map"}});
  EXPECT_EQ(run.out, "Cannot make app.map\r\n");
  EXPECT_EQ(ReadFile(Path("app.map")), kMap);
}

// --- Filter forms ---

TEST_F(EndToEndTest, FilterForms) {
  WriteFile(Path("app.map"), kMap);
  {
    // With no arguments the map comes from standard input and the CSV goes to standard output.
    const Outcome run = RunIn({.in = Stdin::kBytes, .input = kMap});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, kCsv);
    EXPECT_EQ(run.err, "");
  }
  {
    const Outcome run = RunIn({.args = {"app.map"}});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, kCsv);
  }
  {
    // An empty first item does not count: the map is the next one and the
    // CSV goes to standard output.
    const Outcome run = RunIn({.args = {"", "app.map"}});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, kCsv);
  }
  {
    // Empty input is a valid map without rows, so it succeeds with no output and not with a
    // missing-input message.
    const Outcome run = RunIn({.args = {}, .in = Stdin::kBytes, .input = ""});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, "");
  }
}

// --- Failures of standard streams ---

TEST_F(EndToEndTest, ClosedStandardOutput) {
  WriteFile(Path("app.map"), kMap);
  struct Case {
    std::vector<std::string> args;
    const char* place;
  } cases[] = {
      {{"-N"}, "00401100"},
      {{"-V"}, "00401110"},
      {{"missing.map", "out.csv"}, "00401120"},
      {{"app.map", "no/dir/out.csv"}, "00401130"},
      {{"app.map", "app.map"}, "00401130"},
      {{"app.map"}, "00401130"},  // the CSV would be standard output
  };
  // The place in the report depends on which output was being attempted. With a working standard
  // output the first five rows end with status 0; losing the message turns them into status 1.
  for (const Case& c : cases) {
    const Outcome run = RunIn({.args = c.args, .out = Stdout::kClosed});
    EXPECT_EQ(run.exit.status, 1) << c.args[0];
    EXPECT_EQ(run.err, Report(c.place, "I/O ｴﾗｰ (103).")) << c.args[0];
    EXPECT_EQ(ReadFile(Path("app.map")), kMap) << c.args[0];
  }
}

TEST_F(EndToEndTest, ClosedStandardOutputDoesNotHinderAConversionToAFile) {
  WriteFile(Path("app.map"), kMap);
  // POSIX gives a newly opened file the lowest free descriptor number, so with 1 closed the map or
  // the CSV could take the place of standard output. Both files are compared afterwards to show
  // that neither was disturbed.
  const Outcome run = RunIn({.args = {"app.map", "out.csv"}, .out = Stdout::kClosed});
  EXPECT_EQ(run.exit.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(Path("out.csv")), kCsv);
  EXPECT_EQ(ReadFile(Path("app.map")), kMap);
}

TEST_F(EndToEndTest, ClosedStandardInput) {
  const Outcome run = RunIn({.in = Stdin::kClosed});
  EXPECT_EQ(run.exit.status, 1);
  EXPECT_EQ(run.out, "");
  // A closed input is reported with code 9 at the place of reading, unlike a closed output, which
  // gives 103.
  EXPECT_EQ(run.err, Report("00401200", "I/O ｴﾗｰ (9)."));
}

TEST_F(EndToEndTest, ClosedStandardError) {
  WriteFile(Path("app.map"), kMap);
  {
    const Outcome run = RunIn({.in = Stdin::kClosed, .close_err = true});
    // The report has nowhere to go, so the exit status is the only sign of the failure.
    EXPECT_EQ(run.exit.status, 1);
    EXPECT_EQ(run.out, "");
  }
  {
    // The CSV file must not take standard error's number either.
    const Outcome run = RunIn({.args = {"app.map", "out.csv"}, .close_err = true});
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(ReadFile(Path("out.csv")), kCsv);
  }
}

TEST_F(EndToEndTest, FullDevice) {
  std::string many_csv;
  // The 510 bytes of these rows overfill a 128-byte buffer, while the 46 bytes of kCsv fit in it.
  // That difference decides whether the full device is noticed at a write or at the close.
  const std::string many = ManyEntries(20, &many_csv);
  WriteFile(Path("app.map"), kMap);
  WriteFile(Path("many.map"), many);
  struct Case {
    RunOptions options;
    const char* place;
  } cases[] = {
      // Rows that fit in the buffer fail at the close.
      {{.args = {"app.map", "/dev/full"}}, "00401310"},
      {{.args = {"app.map"}, .out = Stdout::kDevFull}, "00401310"},
      // More rows fill the buffer, and the first write-out fails.
      {{.args = {"many.map", "/dev/full"}}, "00401240"},
      {{.args = {"many.map"}, .out = Stdout::kDevFull}, "00401240"},
      // A message that cannot be written is a failure too.
      {{.args = {"-N"}, .out = Stdout::kDevFull}, "00401100"},
      {{.args = {"missing.map", "x.csv"}, .out = Stdout::kDevFull}, "00401120"},
  };
  for (Case& c : cases) {
    const Outcome run = RunIn(c.options);
    EXPECT_EQ(run.exit.status, 1) << c.options.args[0];
    EXPECT_EQ(run.err, Report(c.place, "ﾃﾞｨｽｸがいっぱいです.")) << c.options.args[0];
  }
  EXPECT_EQ(ReadFile(Path("many.map")), many);
}

TEST_F(EndToEndTest, MapThatOpensButCannotBeRead) {
  // Reading a process's own memory at offset 0 fails with EIO, which has no
  // text of its own: it must not be shown as access denied.
  const Outcome run = RunIn({.args = {"/proc/self/mem", "out.csv"}});
  EXPECT_EQ(run.exit.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, Report("00401200", "I/O ｴﾗｰ (5)."));
  EXPECT_EQ(ReadFile(Path("out.csv")), "");  // made before the first read
}

TEST_F(EndToEndTest, ReportNamesTheProgramFile) {
  // The copy has the same contents, so a changed module name in the report can only come from the
  // file name it was started under.
  std::filesystem::copy_file(ProgramPath(), Path("other-name"));
  const Outcome run = RunIn({.in = Stdin::kClosed, .program = Path("other-name")});
  EXPECT_EQ(run.exit.status, 1);
  EXPECT_EQ(run.err, Report("other-name", "00401200", "I/O ｴﾗｰ (9)."));
}

// --- Pipes and terminals ---

struct Pipe {
  // O_CLOEXEC keeps the child from inheriting both ends by accident. A child holding the write end
  // of its own input pipe would never see the end of that input.
  Pipe() {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    // The value -1 marks an end as closed, so a test may close it early and the destructor will
    // not close a number that has since been given to another file.
    if (fds[0] != -1) close(fds[0]);
    fds[0] = -1;
  }
  void CloseWrite() {
    if (fds[1] != -1) close(fds[1]);
    fds[1] = -1;
  }
  void Write(const std::string& bytes) {
    // A failed ASSERT_EQ leaves only this helper, not the test that called it.
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int fds[2] = {-1, -1};
};

TEST_F(EndToEndTest, BrokenPipeEndsTheRunBySignalByDefault) {
  std::string csv;
  // 50 rows make 1290 bytes, more than the buffer holds, so the failure comes at a write-out
  // during the conversion and not at the close.
  WriteFile(Path("many.map"), ManyEntries(50, &csv));
  for (bool ignore : {false, true}) {
    Pipe out;
    // The read end is closed before the program starts, so its very first write already meets a
    // broken pipe and the result does not depend on timing.
    out.CloseRead();
    const int err = open(Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int pid = Spawn({.program = ProgramPath(),
                           .args = {"many.map"},
                           .cwd = dir_.path(),
                           .fds = {kNoDescriptor, out.fds[1], err},
                           .ignore_sigpipe = ignore});
    close(err);
    out.CloseWrite();
    const Exit exit = Wait(pid);
    if (ignore) {
      // With SIGPIPE ignored the broken pipe is a write failure like any other.
      EXPECT_EQ(exit.status, 1);
      EXPECT_EQ(ReadFile(Path("err")), Report("00401240", "I/O ｴﾗｰ (32)."));
    } else {
      EXPECT_EQ(exit.signal, SIGPIPE);
      EXPECT_EQ(ReadFile(Path("err")), "");
    }
  }
}

TEST_F(EndToEndTest, CsvIsMadeBeforeTheFirstLineIsRead) {
  // The map is a FIFO that is given no data until the CSV has been emptied.
  ASSERT_EQ(mkfifo(Path("app.map").c_str(), 0600), 0);
  WriteFile(Path("out.csv"), "old content");
  // The program must be started before the FIFO is opened here. Opening a FIFO for writing blocks
  // until a reader opens it, and the reader's open waits for a writer in the same way.
  const int pid = Spawn({.program = ProgramPath(),
                         .args = {"app.map", "out.csv"},
                         .cwd = dir_.path(),
                         .fds = {kNoDescriptor, kNoDescriptor, kNoDescriptor}});
  const int writer = open(Path("app.map").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_NE(writer, -1);
  bool emptied = false;
  // Polls up to 1000 times with 10 ms between tries, so a slow start is tolerated for about ten
  // seconds before the test gives up.
  for (int i = 0; i < 1000 && !emptied; ++i) {
    // Nothing has been written to the FIFO yet, so an empty CSV proves that it was made before any
    // line of the map could be read.
    emptied = ReadFile(Path("out.csv")).empty();
    if (!emptied) usleep(10000);
  }
  EXPECT_TRUE(emptied);
  ASSERT_EQ(write(writer, kMap.data(), kMap.size()), static_cast<ssize_t>(kMap.size()));
  // Closing the only writer gives the program the end of its map. Waiting for it before this would
  // hang.
  close(writer);
  EXPECT_EQ(Wait(pid).status, 0);
  EXPECT_EQ(ReadFile(Path("out.csv")), kCsv);
}

TEST_F(EndToEndTest, TerminalGetsEachRowAtOnceAPipeAtTheEnd) {
  const std::string first = Entry("g_first", "00000001", " 1");
  const std::string second = Entry("g_second", "00000002", " 2");
  const std::string row1 = "00000001,g_first(1),0\r\n";
  const std::string row2 = "00000002,g_second(3),0\r\n";
  for (bool terminal : {true, false}) {
    Pipe in;
    int reader = -1;
    int writer = -1;
    if (terminal) {
      // openpty gives the master side first and the terminal side second. The program gets the
      // terminal side as standard output, and the test reads its bytes from the master.
      ASSERT_EQ(openpty(&reader, &writer, nullptr, nullptr, nullptr), 0);
      termios mode;
      ASSERT_EQ(tcgetattr(writer, &mode), 0);
      cfmakeraw(&mode);  // no CR LF translation: the bytes as written
      ASSERT_EQ(tcsetattr(writer, TCSANOW, &mode), 0);
    } else {
      int fds[2];
      ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
      reader = fds[0];
      writer = fds[1];
    }
    const int pid = Spawn({.program = ProgramPath(), .fds = {in.fds[0], writer, kNoDescriptor}});
    // The program now holds the only write end, so its exit is what ends the output seen by the
    // reader.
    close(writer);
    in.CloseRead();
    in.Write(first);
    if (terminal) {
      // The first row has to arrive while the map is still open and before the second entry is
      // sent, so waiting for the end of input cannot pass this check.
      EXPECT_EQ(ReadUpTo(reader, row1.size(), 10000), row1);
      in.Write(second);
      EXPECT_EQ(ReadUpTo(reader, row2.size(), 10000), row2);
    } else {
      // The row stays in the stream's buffer while the map goes on.
      EXPECT_FALSE(Readable(reader, 300));
      in.Write(second);
    }
    // The program goes on reading until its input ends, so this has to come before the wait.
    in.CloseWrite();
    const Exit exit = Wait(pid);
    EXPECT_EQ(exit.status, 0);
    if (!terminal) {
      // The two rows, 23 and 24 bytes, fit in the pipe, so reading them after the exit loses
      // nothing and cannot block the program. Asking for 1000 bytes lets surplus output show up.
      EXPECT_EQ(ReadUpTo(reader, 1000, 1000), row1 + row2);
    }
    close(reader);
  }
}

TEST_F(EndToEndTest, MessageOnATerminal) {
  int reader = -1;
  int writer = -1;
  ASSERT_EQ(openpty(&reader, &writer, nullptr, nullptr, nullptr), 0);
  termios mode;
  ASSERT_EQ(tcgetattr(writer, &mode), 0);
  // Without raw mode the terminal may turn LF into CR LF, and the banner's ending would arrive as
  // CR CR LF.
  cfmakeraw(&mode);
  ASSERT_EQ(tcsetattr(writer, TCSANOW, &mode), 0);
  const int pid = Spawn(
      {.program = ProgramPath(), .args = {"-N"}, .fds = {kNoDescriptor, writer, kNoDescriptor}});
  close(writer);
  // The size of the array includes the closing NUL, which the program does not print.
  EXPECT_EQ(ReadUpTo(reader, sizeof kBanner - 1, 10000), kBanner);
  EXPECT_EQ(Wait(pid).status, 0);
  close(reader);
}

}  // namespace
}  // namespace map2csv::testing
