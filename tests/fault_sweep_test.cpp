// Every call the converter makes to its platform, made to fail in turn, on a
// memory-backed platform: the exit status, the exact message or report, the
// CSV left behind and the map, for each one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Unit1.h"
#include "fault_platform.h"
#include "memory_platform.h"
#include "reference_model.h"
#include "sweep_map.h"

namespace map2csv::testing {
namespace {

using Call = FaultPlatform::Call;

const IoCode kIoError = IoCode::OtherSystemError(5);
const IoCode kDiskFull = IoCode::Named(IoCode::kDiskFull);

// Builds the whole text expected on standard error. The place is printed as eight upper-case hex
// digits, so the array needs a ninth char for the NUL. A code other than kDiskFull gets the text
// for error 5, so a sweep with a third code needs a new branch here.
std::string Report(std::uint32_t place, const IoCode& code) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", place);
  return std::string("EInOutErrorがﾓｼﾞｭｰﾙ map2csv の ") + digits + " で発生しました。\n" +
         (code == kDiskFull ? "ﾃﾞｨｽｸがいっぱいです." : "I/O ｴﾗｰ (5).") + "\n";
}

// Rounds down to the 128-byte blocks in which the CSV is written out: with 300 bytes of rows made,
// 300 / 128 * 128 = 256 have reached the file and the other 44 are lost when the run fails.
std::string WholeBlocks(const std::string& csv, std::size_t bytes) {
  return csv.substr(0, bytes / 128 * 128);
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::string csv;  // "<none>" when no CSV file was made
  std::string map;
};

struct Sweep {
  // Must stay declared before `model`, whose initializer reads it.
  std::string map = SweepMap();
  ModelRun model = RunModel(map);

  // Runs one conversion on a fresh platform, so nothing carries over from an earlier run. `chunk`
  // caps each read and thereby sets how many reads there are to fail.
  Outcome Convert(std::size_t chunk, std::vector<FaultPlatform::Fault> faults) const {
    MemoryPlatform memory;
    memory.AddFile("app.map", map);
    memory.read_chunk = chunk;
    FaultPlatform platform(memory);
    platform.faults = std::move(faults);
    Outcome outcome;
    outcome.status = ConvertMapFile({"app.map", "out.csv"}, platform);
    outcome.out = memory.standard_output.bytes;
    outcome.err = memory.standard_error;
    const auto csv = memory.Find("out.csv");
    outcome.csv = csv ? csv->bytes : "<none>";
    outcome.map = memory.Find("app.map")->bytes;
    return outcome;
  }
};

TEST(ReferenceModelTest, AgreesWithHandWrittenResults) {
  EXPECT_EQ(RunModel(Entry("g_speed", "000A0B4C", " 2")).csv, "000A0B4C,g_speed(3),0\r\n");
  // The second head line is taken as the detail line of the first and fails its checks; the real
  // detail line is then read as a head line and skipped, so neither name gives a row.
  EXPECT_EQ(RunModel(HeadLine("a") + "\r\n" + HeadLine("b") + "\r\n" +
                     DetailLine("00000001", " 1") + "\r\n")
                .csv,
            "");
  EXPECT_EQ(RunModel(Entry("a", "00000001", " 4") + "\x1a" + Entry("b", "00000002", " 1")).csv,
            "00000001,a(6),0\r\n");
  // Offsets 0 to 5 hold a, b, CR, LF, c and d, and 6 is the end. An offset belongs to the first
  // place that looks at it: the end test at the start of a line, the line read for the rest.
  const ModelRun run = RunModel("ab\r\ncd");
  EXPECT_EQ(run.first_need[0], kModelEndTestBeforeLine);
  EXPECT_EQ(run.first_need[1], kModelReadLine);
  EXPECT_EQ(run.first_need[3], kModelReadLine);  // the look-ahead for the LF
  EXPECT_EQ(run.first_need[4], kModelEndTestBeforeLine);
  EXPECT_EQ(run.first_need[6], kModelReadLine);  // the end of the data
  EXPECT_EQ(ModelReadOffsets(run, 4), (std::vector<std::size_t>{0, 4, 6}));
}

TEST(FaultSweepTest, CleanRunMakesTheModelsCalls) {
  const Sweep sweep;
  // Guards the write sweep against running on too little output: more than 2560 bytes means at
  // least 21 write-outs.
  ASSERT_GT(sweep.model.csv.size(), 20u * 128);
  for (std::size_t chunk : {1u, 7u, 65536u}) {
    MemoryPlatform memory;
    memory.AddFile("app.map", sweep.map);
    memory.read_chunk = chunk;
    FaultPlatform platform(memory);
    ASSERT_EQ(ConvertMapFile({"app.map", "out.csv"}, platform), kExitSuccess);
    EXPECT_EQ(memory.Find("out.csv")->bytes, sweep.model.csv);
    EXPECT_EQ(static_cast<std::size_t>(platform.calls(Call::kRead)),
              ModelReadOffsets(sweep.model, chunk).size())
        << "chunk " << chunk;
    // Rounds up, since a partial block takes a write of its own: 300 bytes give 427 / 128 = 3.
    EXPECT_EQ(static_cast<std::size_t>(platform.calls(Call::kWrite)),
              (sweep.model.csv.size() + 127) / 128);
    EXPECT_EQ(platform.calls(Call::kClose), 2);
    EXPECT_EQ(platform.calls(Call::kOpenForReading), 1);
    EXPECT_EQ(platform.calls(Call::kOpenForWriting), 1);
    EXPECT_EQ(platform.calls(Call::kOpenStandard), 0);
  }
}

TEST(FaultSweepTest, EachRead) {
  const Sweep sweep;
  int swept = 0;
  for (std::size_t chunk : {1u, 7u, 65536u}) {
    const std::vector<std::size_t> offsets = ModelReadOffsets(sweep.model, chunk);
    for (std::size_t n = 1; n <= offsets.size(); ++n) {
      // Read n starts at this offset, so the model can tell which place asked for the byte there
      // and how much CSV had been made by then.
      const std::size_t offset = offsets[n - 1];
      const Outcome run = sweep.Convert(chunk, {{Call::kRead, static_cast<int>(n), kIoError}});
      ++swept;
      const std::string where = "chunk " + std::to_string(chunk) + ", read " + std::to_string(n);
      ASSERT_EQ(run.status, kExitFailure) << where;
      ASSERT_EQ(run.err, Report(sweep.model.first_need[offset], kIoError)) << where;
      ASSERT_EQ(run.csv, WholeBlocks(sweep.model.csv, sweep.model.csv_at_first_need[offset]))
          << where;
      ASSERT_EQ(run.out, "") << where;
      ASSERT_EQ(run.map, sweep.map) << where;
    }
  }
  EXPECT_GT(swept, 9000);
  std::printf("fault sweep: %d reads failed in turn\n", swept);
}

TEST(FaultSweepTest, EachWriteOut) {
  const Sweep sweep;
  const std::size_t total = sweep.model.csv.size();
  const int writes = static_cast<int>((total + 127) / 128);
  for (const IoCode& code : {kIoError, kDiskFull}) {
    for (int n = 1; n <= writes; ++n) {
      const Outcome run = sweep.Convert(65536, {{Call::kWrite, n, code}});
      // The bytes already out when write n fails. For a total of 300 there are three writes: n = 2
      // starts at 128 and 256 <= 300 makes it a whole block, while n = 3 starts at 256 and 384 >
      // 300 makes it the one at the close.
      const std::size_t before = static_cast<std::size_t>(n - 1) * 128;
      // Whole blocks go out while rows are written; the last, partial one
      // at the close.
      const std::uint32_t place = before + 128 <= total ? 0x00401240 : 0x00401310;
      ASSERT_EQ(run.status, kExitFailure) << n;
      ASSERT_EQ(run.err, Report(place, code)) << n;
      ASSERT_EQ(run.csv, sweep.model.csv.substr(0, before)) << n;
      ASSERT_EQ(run.map, sweep.map) << n;
    }
  }
}

TEST(FaultSweepTest, EachClose) {
  const Sweep sweep;
  const std::string& csv = sweep.model.csv;
  {
    // The map is closed first: the CSV still holds its last partial block.
    const Outcome run = sweep.Convert(65536, {{Call::kClose, 1, kIoError}});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err, Report(0x00401300, kIoError));
    EXPECT_EQ(run.csv, WholeBlocks(csv, csv.size()));
  }
  {
    // The partial block is written before the CSV is closed, so the file is complete although the
    // run reports failure.
    const Outcome run = sweep.Convert(65536, {{Call::kClose, 2, kIoError}});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err, Report(0x00401310, kIoError));
    EXPECT_EQ(run.csv, csv);
  }
}

// A file that cannot be opened gives an ordinary message on standard output and a success status,
// not an error report.
TEST(FaultSweepTest, EachOpen) {
  const Sweep sweep;
  {
    const Outcome run = sweep.Convert(65536, {{Call::kOpenForReading, 1, kIoError}});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, "No input file\r\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.csv, "<none>");
  }
  {
    const Outcome run = sweep.Convert(65536, {{Call::kOpenForWriting, 1, kIoError}});
    EXPECT_EQ(run.status, kExitSuccess);
    EXPECT_EQ(run.out, "Cannot make out.csv\r\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.csv, "<none>");
    EXPECT_EQ(run.map, sweep.map);
  }
}

TEST(FaultSweepTest, FilterFormStandardOpensAndWrites) {
  const Sweep sweep;
  // Empty names select the standard streams. The message about a failed open needs standard output
  // opened once more: open 2 after a failed input, open 3 after a failed CSV. When that open fails
  // too, the report shows 103 rather than the injected 5; a message that cannot be written gives
  // the code of the write.
  struct Case {
    std::vector<FaultPlatform::Fault> faults;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{}, kExitSuccess, sweep.model.csv, ""},
      // Standard input, then standard output for the CSV, then for a message.
      {{{Call::kOpenStandard, 1, kIoError}}, kExitSuccess, "No input file\r\n", ""},
      {{{Call::kOpenStandard, 2, kIoError}}, kExitSuccess, "Cannot make \r\n", ""},
      {{{Call::kOpenStandard, 1, kIoError}, {Call::kOpenStandard, 2, kIoError}},
       kExitFailure,
       "",
       "EInOutErrorがﾓｼﾞｭｰﾙ map2csv の 00401120 で発生しました。\nI/O ｴﾗｰ (103).\n"},
      {{{Call::kOpenStandard, 2, kIoError}, {Call::kOpenStandard, 3, kIoError}},
       kExitFailure,
       "",
       "EInOutErrorがﾓｼﾞｭｰﾙ map2csv の 00401130 で発生しました。\nI/O ｴﾗｰ (103).\n"},
      {{{Call::kOpenStandard, 2, kIoError}, {Call::kWrite, 1, kDiskFull}},
       kExitFailure,
       "",
       "EInOutErrorがﾓｼﾞｭｰﾙ map2csv の 00401130 で発生しました。\nﾃﾞｨｽｸがいっぱいです.\n"},
      {{{Call::kWrite, 3, kDiskFull}},
       kExitFailure,
       sweep.model.csv.substr(0, 256),
       "EInOutErrorがﾓｼﾞｭｰﾙ map2csv の 00401240 で発生しました。\nﾃﾞｨｽｸがいっぱいです.\n"},
  };
  for (const Case& c : cases) {
    MemoryPlatform memory;
    memory.standard_input = sweep.map;
    FaultPlatform platform(memory);
    platform.faults = c.faults;
    EXPECT_EQ(ConvertMapFile({"", ""}, platform), c.status);
    EXPECT_EQ(memory.standard_output.bytes, c.out);
    EXPECT_EQ(memory.standard_error, c.err);
    EXPECT_EQ(platform.calls(Call::kClose), 0);
  }
}

}  // namespace
}  // namespace map2csv::testing
