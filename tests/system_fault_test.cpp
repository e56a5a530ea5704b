// Failures of the real system under the built binary: strace's fault
// injection at each system call that touches the map or the CSV, a file-size
// limit that makes a real short write, and a small, really full file system.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "map_text.h"
#include "reference_model.h"
#include "subprocess.h"
#include "sweep_map.h"

namespace map2csv::testing {
namespace {

constexpr char kStrace[] = "/usr/bin/strace";

std::string Report(std::uint32_t place, const std::string& text) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", place);
  return std::string("EInOutErrorがﾓｼﾞｭｰﾙ map2csv の ") + digits + " で発生しました。\n" + text +
         "\n";
}

// A map of some 200 KB, so that it takes several reads of 64 KiB, ending in
// the sweep map with all its kinds of line.
std::string BigMap() {
  std::string map;
  for (int i = 0; i < 3000; ++i) {
    map += "FILE=obj\\filler" + std::to_string(i) + ".obj      padding padding padding padding\r\n";
  }
  return map + SweepMap();
}

class StraceSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    map_ = BigMap();
    model_ = RunModel(map_);
    WriteFile(Map(), map_);
  }

  std::string Map() const { return dir_ / "app.map"; }
  std::string Csv() const { return dir_ / "out.csv"; }

  // Runs the binary under strace, tracing only the calls that touch the map
  // or the CSV; `inject` is strace's tampering expression, if any.
  Outcome Traced(const std::string& inject, const std::string& log = "/dev/null") {
    WriteFile(Csv(), "old");
    RunOptions options;
    options.program = kStrace;
    // LeakSanitizer cannot work under ptrace; in a sanitizer build it would
    // fail every traced run at its exit.
    options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
    options.args = {"-o", log, "-P", Map(), "-P", Csv()};
    if (!inject.empty()) options.args.insert(options.args.end(), {"-e", "inject=" + inject});
    options.args.insert(options.args.end(), {ProgramPath(), Map(), Csv()});
    return RunProgram(options);
  }

  // The calls of a clean run, by name, in the order made.
  std::map<std::string, int> CleanCalls() {
    const std::string log = dir_ / "trace";
    const Outcome clean = Traced("", log);
    EXPECT_EQ(clean.exit.status, 0);
    EXPECT_EQ(ReadFile(Csv()), model_.csv);
    std::map<std::string, int> calls;
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t paren = line.find('(');
      if (paren == std::string::npos || line.starts_with("+++")) continue;
      ++calls[line.substr(0, paren)];
    }
    return calls;
  }

  TempDir dir_;
  std::string map_;
  ModelRun model_;
};

TEST_F(StraceSweepTest, EveryCallFailsAsItShould) {
  const std::map<std::string, int> calls = CleanCalls();
  // Each call the program makes on the two files, in a clean run.
  const std::map<std::string, int> expected_calls = {
      {"openat", 2},
      {"newfstatat", 3},
      {"ftruncate", 1},
      {"ioctl", 1},
      {"close", 2},
      {"read", static_cast<int>(ModelReadOffsets(model_, 65536).size())},
      {"write", static_cast<int>((model_.csv.size() + 127) / 128)}};
  ASSERT_EQ(calls, expected_calls);

  const std::string no_input = "No input file\r\n";
  const std::string cannot_make = "Cannot make " + Csv() + "\r\n";
  const std::string io_error = "I/O ｴﾗｰ (5).";
  const std::vector<std::size_t> reads = ModelReadOffsets(model_, 65536);
  int injected = 0;
  for (const auto& [name, count] : calls) {
    for (int n = 1; n <= count; ++n) {
      for (const char* error : {"EIO", "ENOSPC"}) {
        if (std::string(error) == "ENOSPC" && name != "write") continue;
        const Outcome run = Traced(name + ":error=" + error + ":when=" + std::to_string(n));
        ++injected;
        const std::string where = name + " " + std::to_string(n) + " " + error;
        const std::string text = std::string(error) == "EIO" ? io_error : "ﾃﾞｨｽｸがいっぱいです.";
        const std::string csv = ReadFile(Csv());
        EXPECT_EQ(ReadFile(Map()), map_) << where;
        // The opens: the map's open and its fstat give "No input file"; the
        // CSV's, its fstat, the map's fstat for the same-file test and the
        // emptying give "Cannot make", and leave the old CSV as it was.
        if (name == "openat" || name == "newfstatat" || name == "ftruncate") {
          const bool map_side = (name == "openat" || name == "newfstatat") && n == 1;
          EXPECT_EQ(run.exit.status, 0) << where;
          EXPECT_EQ(run.out, map_side ? no_input : cannot_make) << where;
          EXPECT_EQ(run.err, "") << where;
          EXPECT_EQ(csv, "old") << where;
        } else if (name == "ioctl") {
          // The terminal test only decides on line flushing.
          EXPECT_EQ(run.exit.status, 0) << where;
          EXPECT_EQ(csv, model_.csv) << where;
        } else if (name == "read") {
          const std::size_t offset = reads[static_cast<std::size_t>(n - 1)];
          EXPECT_EQ(run.exit.status, 1) << where;
          EXPECT_EQ(run.err, Report(model_.first_need[offset], text)) << where;
          EXPECT_EQ(csv, model_.csv.substr(0, model_.csv_at_first_need[offset] / 128 * 128))
              << where;
        } else if (name == "write") {
          const std::size_t before = static_cast<std::size_t>(n - 1) * 128;
          EXPECT_EQ(run.exit.status, 1) << where;
          EXPECT_EQ(run.err,
                    Report(before + 128 <= model_.csv.size() ? 0x00401240 : 0x00401310, text))
              << where;
          EXPECT_EQ(csv, model_.csv.substr(0, before)) << where;
        } else if (name == "close") {
          EXPECT_EQ(run.exit.status, 1) << where;
          EXPECT_EQ(run.err, Report(n == 1 ? 0x00401300 : 0x00401310, text)) << where;
          EXPECT_EQ(csv, n == 1 ? model_.csv.substr(0, model_.csv.size() / 128 * 128) : model_.csv)
              << where;
        } else {
          ADD_FAILURE() << "unexpected call " << name;
        }
      }
    }
  }
  std::printf("strace sweep: %d faults injected\n", injected);
}

TEST_F(StraceSweepTest, InterruptedCallsChangeNothing) {
  const std::map<std::string, int> calls = CleanCalls();
  for (const char* name : {"read", "write", "close"}) {
    for (int n = 1; n <= calls.at(name); ++n) {
      const Outcome run = Traced(std::string(name) + ":error=EINTR:when=" + std::to_string(n));
      EXPECT_EQ(run.exit.status, 0) << name << " " << n;
      EXPECT_EQ(run.err, "") << name << " " << n;
      EXPECT_EQ(ReadFile(Csv()), model_.csv) << name << " " << n;
    }
  }
}

TEST_F(StraceSweepTest, ProgramNameFallsBackToTheCommandName) {
  // Started through a link of another name: the report names the program
  // file itself, unless the system cannot tell it, when the name it was
  // started by stands in.
  const std::string alias = dir_ / "alias-name";
  std::filesystem::create_symlink(ProgramPath(), alias);
  const Outcome linked = RunProgram({.in = Stdin::kClosed, .program = alias});
  EXPECT_EQ(linked.exit.status, 1);
  EXPECT_EQ(linked.err, Report(0x00401200, "I/O ｴﾗｰ (9)."));
  const Outcome fallback = RunProgram({.args = {"-o", "/dev/null", "-e", "trace=readlink", "-e",
                                                "inject=readlink:error=EACCES", alias},
                                       .in = Stdin::kClosed,
                                       .environment = {"ASAN_OPTIONS=detect_leaks=0"},
                                       .program = kStrace});
  EXPECT_EQ(fallback.exit.status, 1);
  // (A sanitizer build's runtime may warn first that it cannot read the
  // program's name either; only the program's own lines count.)
  std::string report;
  std::istringstream lines(fallback.err);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("==")) report += line + "\n";
  }
  EXPECT_EQ(report, "EInOutErrorがﾓｼﾞｭｰﾙ alias-name の 00401200 で発生しました。\nI/O ｴﾗｰ (9).\n");
}

// More rows than fit in 16 KB.
std::string ManyRows(std::string* csv) {
  std::string map;
  for (int i = 0; i < 1200; ++i) {
    const std::string name = "g_value_" + std::to_string(i);
    map += Entry(name, "00002000", " 4");
    *csv += "00002000," + name + "(6),0\r\n";
  }
  return map;
}

TEST(RealFullFileTest, FileSizeLimitMakesAShortWriteThenAFailure) {
  TempDir dir;
  std::string csv;
  WriteFile(dir / "app.map", ManyRows(&csv));
  // 1000 is inside a block: the write that crosses it is cut short by the
  // system, and the rest of that block then fails with EFBIG. (The limit
  // holds for the file that collects standard error too, so it leaves room
  // for the report.)
  for (long limit : {1000L, 1024L}) {
    std::filesystem::remove(dir / "out.csv");
    const Outcome run =
        RunProgram({.args = {dir / "app.map", dir / "out.csv"}, .file_size_limit = limit});
    EXPECT_EQ(run.exit.status, 1) << limit;
    EXPECT_EQ(run.err, Report(0x00401240, "I/O ｴﾗｰ (27).")) << limit;
    EXPECT_EQ(ReadFile(dir / "out.csv"), csv.substr(0, static_cast<std::size_t>(limit))) << limit;
  }
}

TEST(RealFullFileTest, SmallFileSystemFillsUp) {
  if (access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "unshare is not installed";
  TempDir dir;
  std::filesystem::create_directory(dir / "mnt");
  std::string csv;
  WriteFile(dir / "app.map", ManyRows(&csv));
  // A tmpfs of 16 KiB in a mount namespace of its own, which needs no
  // privilege where user namespaces are allowed. The CSV is copied out
  // before the namespace, and its mount, go away.
  const std::string script =
      "mount -t tmpfs -o size=16k tmpfs \"$1\" || exit 99; "
      "\"$2\" \"$3\" \"$1/out.csv\"; status=$?; cp \"$1/out.csv\" \"$4\"; exit $status";
  const Outcome run = RunProgram({.args = {"-rm", "sh", "-c", script, "sh", dir / "mnt",
                                           ProgramPath(), dir / "app.map", dir / "copy.csv"},
                                  .program = "/usr/bin/unshare"});
  if (run.exit.status == 99 || !FileExists(dir / "copy.csv")) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << run.err;
  }
  EXPECT_EQ(run.exit.status, 1);
  EXPECT_EQ(run.err, Report(0x00401240, "ﾃﾞｨｽｸがいっぱいです."));
  const std::string copy = ReadFile(dir / "copy.csv");
  EXPECT_EQ(copy.size() % 128, 0u);
  EXPECT_GT(copy.size(), 0u);
  EXPECT_EQ(copy, csv.substr(0, copy.size()));
}

}  // namespace
}  // namespace map2csv::testing
