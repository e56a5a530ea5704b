// The POSIX platform itself, in-process: the contract every platform keeps,
// and sweeps that make its system calls fail, return EINTR or write short.
//
// The test binary is linked with --wrap for read, write, close, open and
// ftruncate, so the platform's calls come here first (__wrap_x) and reach the
// system through __real_x.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Unit1.h"
#include "memory_platform.h"
#include "platform.h"
#include "reference_model.h"
#include "subprocess.h"
#include "sweep_map.h"

extern "C" {
// The linker binds these names to the system's own functions. A wrapper has to go through them, as
// calling read() here would lead back to __wrap_read without end.
ssize_t __real_read(int fd, void* buffer, size_t count);
ssize_t __real_write(int fd, const void* buffer, size_t count);
int __real_close(int fd);
int __real_open(const char* path, int flags, ...);
int __real_ftruncate(int fd, off_t length);
}

namespace map2csv::testing {
namespace {

// What the wrappers do while a test has armed them.
struct SystemCallPlan {
  enum class Kind { kRead, kWrite, kClose, kOpen, kFtruncate };
  // Sizes `calls`, which is indexed by Kind, so it must grow with the enum.
  static constexpr int kKinds = 5;

  // While this is false the wrappers pass calls straight on and count nothing, which keeps the
  // file access of the tests themselves out of the numbers.
  bool armed = false;
  Kind kind = Kind::kRead;
  int nth = 0;               // the call (from 1) of `kind` to tamper with; 0: none
  int error = 0;             // fail it with this errno ...
  std::size_t short_by = 0;  // ... or, for a write, take only this many bytes
  // Counts calls of all five kinds, not just the one to tamper with; the tampered call is
  // included.
  int calls[kKinds] = {};
  std::string standard_output;  // what was written to descriptor 1
  std::string standard_error;   // what was written to descriptor 2

  // Counts a call; true when this is the one to tamper with.
  bool Hit(Kind call) { return ++calls[static_cast<int>(call)] == nth && call == kind; }
  int count(Kind call) const { return calls[static_cast<int>(call)]; }
};

// Global because the wrappers have the signatures of system calls and no other way to learn what
// the current test wants.
SystemCallPlan plan;

}  // namespace
}  // namespace map2csv::testing

using map2csv::testing::plan;
using Kind = map2csv::testing::SystemCallPlan::Kind;

extern "C" {

// The failing call does not reach the system, so the file position stays where it was and a retry
// reads the same bytes.
ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  if (plan.armed && plan.Hit(Kind::kRead)) {
    errno = plan.error;
    return -1;
  }
  return __real_read(fd, buffer, count);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t count) {
  // The test's own standard streams are not the converter's to write.
  if (plan.armed && (fd == STDOUT_FILENO || fd == STDERR_FILENO)) {
    (fd == STDOUT_FILENO ? plan.standard_output : plan.standard_error)
        .append(static_cast<const char*>(buffer), count);
    // Claims the whole count was taken, and returns before Hit, so messages and reports do not
    // shift the numbering of the CSV's writes.
    return static_cast<ssize_t>(count);
  }
  if (plan.armed && plan.Hit(Kind::kWrite)) {
    if (plan.error != 0) {
      errno = plan.error;
      return -1;
    }
    // With no errno set this is a short write: the first `short_by` bytes really reach the file
    // and the caller has to send the rest. A `short_by` of 0 makes the call return 0.
    return __real_write(fd, buffer, std::min(count, plan.short_by));
  }
  return __real_write(fd, buffer, count);
}

int __wrap_close(int fd) {
  if (plan.armed && plan.Hit(Kind::kClose)) {
    // Linux closes the descriptor even when it reports a failure.
    __real_close(fd);
    // Set after the real close, which may change errno itself.
    errno = plan.error;
    return -1;
  }
  return __real_close(fd);
}

int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  // The mode argument is there only when O_CREAT is given; fetching it otherwise would be
  // undefined. It is read as int because that is how the wrapper takes it from the variable
  // arguments.
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  if (plan.armed && plan.Hit(Kind::kOpen)) {
    errno = plan.error;
    return -1;
  }
  // Passing a mode without O_CREAT does no harm, as open then ignores it.
  return __real_open(path, flags, mode);
}

int __wrap_ftruncate(int fd, off_t length) {
  if (plan.armed && plan.Hit(Kind::kFtruncate)) {
    errno = plan.error;
    return -1;
  }
  return __real_ftruncate(fd, length);
}

}  // extern "C"

namespace map2csv::testing {
namespace {

// The arguments are static so that they outlive this call, and `name` is an array because argv
// needs writable characters. The list ends with a null pointer, as in main.
Platform& Posix() {
  static char name[] = "map2csv";
  static char* argv[] = {name, nullptr};
  return SystemPlatform(1, argv);
}

// --- The contract of every platform ---

class Backend {
 public:
  // Needed because the fixture deletes its backend through a pointer to this base.
  virtual ~Backend() = default;
  virtual Platform& platform() = 0;
  // Turns a test's plain file name into the path that the platform under test must be given.
  virtual std::string Path(const std::string& name) = 0;
  virtual void Put(const std::string& name, const std::string& bytes) = 0;
  virtual std::string Get(const std::string& name) = 0;
  virtual void MakeDirectory(const std::string& name) = 0;
  virtual void MakeLink(const std::string& name, const std::string& link) = 0;
};

// Works in a temporary directory on the real file system. Put and Get use the test helpers instead
// of the platform, so they check its work independently.
class PosixBackend final : public Backend {
 public:
  Platform& platform() override { return Posix(); }
  std::string Path(const std::string& name) override { return dir_ / name; }
  void Put(const std::string& name, const std::string& bytes) override {
    WriteFile(Path(name), bytes);
  }
  std::string Get(const std::string& name) override { return ReadFile(Path(name)); }
  void MakeDirectory(const std::string& name) override {
    std::filesystem::create_directory(Path(name));
  }
  void MakeLink(const std::string& name, const std::string& link) override {
    std::filesystem::create_symlink(Path(name), Path(link));
  }

 private:
  TempDir dir_;
};

// Names serve as paths unchanged. A link here is a second entry for the same File, where the POSIX
// backend makes a symbolic link.
class MemoryBackend final : public Backend {
 public:
  Platform& platform() override { return memory_; }
  std::string Path(const std::string& name) override { return name; }
  void Put(const std::string& name, const std::string& bytes) override {
    memory_.AddFile(name, bytes);
  }
  std::string Get(const std::string& name) override {
    const auto file = memory_.Find(name);
    // A text of its own, so that a missing file is not mistaken for an empty one.
    return file ? file->bytes : "<no file>";
  }
  void MakeDirectory(const std::string& name) override {
    memory_.AddFile(name, "")->directory = true;
  }
  void MakeLink(const std::string& name, const std::string& link) override {
    memory_.Link(name, link);
  }

 private:
  MemoryPlatform memory_;
};

struct BackendKind {
  const char* name;
  // A factory rather than an object, so that each test starts with an empty backend of its own.
  std::function<std::unique_ptr<Backend>()> make;
  // Lets GoogleTest print the parameter by name.
  friend std::ostream& operator<<(std::ostream& out, const BackendKind& kind) {
    return out << kind.name;
  }
};

class PlatformContractTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override { backend_ = GetParam().make(); }
  Platform& platform() { return backend_->platform(); }
  std::string Path(const std::string& name) { return backend_->Path(name); }

  std::string ReadAll(FileHandle handle) {
    std::string bytes;
    // Small on purpose, so that contents come back over several reads: six bytes take two full
    // reads and then one that gives 0.
    char buffer[3];
    for (;;) {
      const ReadResult read = platform().Read(handle, buffer);
      EXPECT_TRUE(read.code.ok());
      // Stops on a failure too, or a platform that keeps failing would loop here for ever.
      if (read.count == 0 || !read.code.ok()) return bytes;
      bytes.append(buffer, read.count);
    }
  }

  std::unique_ptr<Backend> backend_;
};

TEST_P(PlatformContractTest, MissingFileIsNotFound) {
  EXPECT_EQ(platform().OpenForReading(Path("missing.map")).code,
            IoCode::Named(IoCode::kFileNotFound));
  // A missing parent directory gives the same code as a missing file. The handle -1 says that no
  // file is being read.
  EXPECT_EQ(platform().OpenForWriting(Path("no/dir/out.csv"), -1).code,
            IoCode::Named(IoCode::kFileNotFound));
}

TEST_P(PlatformContractTest, DirectoryCannotBeOpened) {
  backend_->MakeDirectory("adir");
  // Only the refusal is part of the contract here; the code is left open.
  EXPECT_FALSE(platform().OpenForReading(Path("adir")).code.ok());
  EXPECT_FALSE(platform().OpenForWriting(Path("adir"), -1).code.ok());
}

TEST_P(PlatformContractTest, WrittenBytesReadBack) {
  const OpenResult out = platform().OpenForWriting(Path("f"), -1);
  ASSERT_TRUE(out.code.ok());
  EXPECT_FALSE(platform().IsTerminal(out.handle));
  // The length is given because the text holds a NUL, at which a plain literal would be cut off.
  // CR LF, 0x1A and 0xFF would show up any translation or early end of data.
  const std::string bytes("a\r\n\x1a\0\xff", 6);
  EXPECT_TRUE(platform().Write(out.handle, bytes).ok());
  EXPECT_TRUE(platform().Close(out.handle).ok());
  const OpenResult in = platform().OpenForReading(Path("f"));
  ASSERT_TRUE(in.code.ok());
  EXPECT_EQ(ReadAll(in.handle), bytes);
  EXPECT_TRUE(platform().Close(in.handle).ok());
  EXPECT_EQ(backend_->Get("f"), bytes);
}

TEST_P(PlatformContractTest, OpeningForWritingEmptiesTheFile) {
  backend_->Put("out.csv", "old content");
  const OpenResult out = platform().OpenForWriting(Path("out.csv"), -1);
  ASSERT_TRUE(out.code.ok());
  // Checked before the close: the file has to be empty as soon as the open returns, without
  // waiting for a write.
  EXPECT_EQ(backend_->Get("out.csv"), "");
  EXPECT_TRUE(platform().Close(out.handle).ok());
}

TEST_P(PlatformContractTest, FileBeingReadCannotBeOpenedForWriting) {
  backend_->Put("app.map", "the map");
  backend_->MakeLink("app.map", "link.map");
  const OpenResult in = platform().OpenForReading(Path("app.map"));
  ASSERT_TRUE(in.code.ok());
  for (const char* name : {"app.map", "link.map"}) {
    EXPECT_FALSE(platform().OpenForWriting(Path(name), in.handle).code.ok()) << name;
    // A refusal is not enough: the map must not have been emptied on the way to it.
    EXPECT_EQ(backend_->Get("app.map"), "the map");
  }
  // Another file opens as usual while the map is open.
  const OpenResult out = platform().OpenForWriting(Path("other.csv"), in.handle);
  EXPECT_TRUE(out.code.ok());
  EXPECT_TRUE(platform().Close(out.handle).ok());
  EXPECT_TRUE(platform().Close(in.handle).ok());
}

// The last argument names each instance after its backend. GoogleTest allows only letters, digits
// and underscores in such names.
INSTANTIATE_TEST_SUITE_P(
    Backends, PlatformContractTest,
    ::testing::Values(BackendKind{"Posix", [] { return std::make_unique<PosixBackend>(); }},
                      BackendKind{"Memory", [] { return std::make_unique<MemoryBackend>(); }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Sweeps over the real system calls ---

struct PosixOutcome {
  int status;
  std::string out;
  std::string err;
  std::string csv;
  std::string map;
};

class PosixSweepTest : public ::testing::Test {
 protected:
  // The members are set up in declaration order, so `map_` is ready for RunModel and `dir_` exists
  // before the map is written into it.
  PosixSweepTest() : map_(SweepMap()), model_(RunModel(map_)) { WriteFile(dir_ / "app.map", map_); }

  PosixOutcome Convert(Kind kind, int nth, int error, std::size_t short_by = 0) {
    // Clears the counts and captured output of the run before. Arming comes last and disarming
    // right after the conversion, so that the ReadFile calls below are neither counted nor
    // tampered with. The directory is kept between runs, so each conversion starts with the CSV
    // the previous one left.
    plan = {};
    plan.kind = kind;
    plan.nth = nth;
    plan.error = error;
    plan.short_by = short_by;
    plan.armed = true;
    const int status = ConvertMapFile({dir_ / "app.map", dir_ / "out.csv"}, Posix());
    plan.armed = false;
    return {status, plan.standard_output, plan.standard_error, ReadFile(dir_ / "out.csv"),
            ReadFile(dir_ / "app.map")};
  }

  // The calls of a kind in a clean run.
  int CleanCalls(Kind kind) {
    // Counts start from 1, so call number 0 never matches and nothing is tampered with. The plan
    // is reset only by the next Convert, which is why the count can still be read afterwards.
    const PosixOutcome clean = Convert(kind, 0, 0);
    EXPECT_EQ(clean.status, kExitSuccess);
    EXPECT_EQ(clean.csv, model_.csv);
    return plan.count(kind);
  }

  static std::string Report(const char* place, const char* text) {
    // The report names the running program file: this test binary.
    return std::string("EInOutErrorがﾓｼﾞｭｰﾙ map2csv_posix_tests の ") + place +
           " で発生しました。\n" + text + "\n";
  }

  TempDir dir_;
  std::string map_;
  ModelRun model_;
};

TEST_F(PosixSweepTest, InterruptedCallsAreRetriedAndChangeNothing) {
  int swept = 0;
  for (Kind kind : {Kind::kRead, Kind::kWrite, Kind::kClose}) {
    const int calls = CleanCalls(kind);
    // Without this a kind that is not intercepted would pass with an empty loop.
    ASSERT_GT(calls, 0);
    for (int n = 1; n <= calls; ++n) {
      // For a close the wrapper has already released the descriptor when it reports EINTR, so the
      // run has to count that file as closed.
      const PosixOutcome run = Convert(kind, n, EINTR);
      ++swept;
      ASSERT_EQ(run.status, kExitSuccess) << n;
      ASSERT_EQ(run.err, "") << n;
      ASSERT_EQ(run.csv, model_.csv) << n;
    }
  }
  EXPECT_GT(swept, 20);
}

TEST_F(PosixSweepTest, ShortWritesAreCompleted) {
  const int calls = CleanCalls(Kind::kWrite);
  // What remains after the full blocks: a CSV of 300 bytes takes 3 writes and leaves 300 - 2 * 128
  // = 44 for the last.
  const std::size_t last_block = model_.csv.size() - static_cast<std::size_t>(calls - 1) * 128;
  for (int n = 1; n <= calls; ++n) {
    const std::size_t block = n < calls ? 128 : last_block;
    // If the last block were only 5 bytes long, a limit of 6 or 7 would take it whole and no extra
    // write would follow; hence the comparison with `block` below.
    for (std::size_t bytes = 1; bytes <= 7; ++bytes) {
      const PosixOutcome run = Convert(Kind::kWrite, n, 0, bytes);
      ASSERT_EQ(run.status, kExitSuccess) << n << " " << bytes;
      ASSERT_EQ(run.csv, model_.csv) << n << " " << bytes;
      // A short write is followed by one more for the rest of the block.
      ASSERT_EQ(plan.count(Kind::kWrite), calls + (bytes < block ? 1 : 0)) << n << " " << bytes;
    }
  }
}

TEST_F(PosixSweepTest, WriteThatTakesNothingIsAFullDisk) {
  // No errno and no bytes: the wrapper returns 0. Such a write must end the run, since repeating
  // it could go on for ever.
  const PosixOutcome run = Convert(Kind::kWrite, 1, 0, 0);
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, Report("00401240", "ﾃﾞｨｽｸがいっぱいです."));
  EXPECT_EQ(run.csv, "");
}

TEST_F(PosixSweepTest, FailedCallsGiveTheirReport) {
  const std::size_t total = model_.csv.size();
  const std::vector<std::size_t> reads = ModelReadOffsets(model_, 65536);
  // Ties the model to the real platform: its offsets for chunks of 65536 must give as many reads
  // as the converter makes, or the places looked up below would belong to other reads.
  ASSERT_EQ(CleanCalls(Kind::kRead), static_cast<int>(reads.size()));
  for (int n = 1; n <= static_cast<int>(reads.size()); ++n) {
    const PosixOutcome run = Convert(Kind::kRead, n, EIO);
    EXPECT_EQ(run.status, kExitFailure);
    char place[9];
    std::snprintf(place, sizeof place, "%08X",
                  model_.first_need[reads[static_cast<std::size_t>(n - 1)]]);
    EXPECT_EQ(run.err, Report(place, "I/O ｴﾗｰ (5)."));
  }
  const int writes = CleanCalls(Kind::kWrite);
  for (int n = 1; n <= writes; ++n) {
    const PosixOutcome run = Convert(Kind::kWrite, n, ENOSPC);
    // Each earlier write put out a full block, so this is both where write n starts and what the
    // file still holds after it fails.
    const std::size_t before = static_cast<std::size_t>(n - 1) * 128;
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err,
              Report(before + 128 <= total ? "00401240" : "00401310", "ﾃﾞｨｽｸがいっぱいです."));
    EXPECT_EQ(run.csv, model_.csv.substr(0, before));
    EXPECT_EQ(run.map, map_);
  }
  // Single errno values and the text each must lead to: EDQUOT reads as a full disk just as ENOSPC
  // does, EACCES has a text of its own, and EIO, EFBIG and EPIPE are shown by number.
  struct Case {
    Kind kind;
    int nth;
    int error;
    int status;
    std::string err;
  } cases[] = {
      {Kind::kClose, 1, EIO, kExitFailure, Report("00401300", "I/O ｴﾗｰ (5).")},
      {Kind::kClose, 2, EIO, kExitFailure, Report("00401310", "I/O ｴﾗｰ (5).")},
      {Kind::kClose, 2, EDQUOT, kExitFailure, Report("00401310", "ﾃﾞｨｽｸがいっぱいです.")},
      {Kind::kWrite, 1, EFBIG, kExitFailure, Report("00401240", "I/O ｴﾗｰ (27).")},
      {Kind::kWrite, 1, EPIPE, kExitFailure, Report("00401240", "I/O ｴﾗｰ (32).")},
      {Kind::kRead, 1, EACCES, kExitFailure, Report("00401200", "ﾌｧｲﾙへのｱｸｾｽが拒否されました.")},
  };
  for (const Case& c : cases) {
    const PosixOutcome run = Convert(c.kind, c.nth, c.error);
    EXPECT_EQ(run.status, c.status) << c.error;
    EXPECT_EQ(run.err, c.err) << c.error;
    EXPECT_EQ(run.map, map_);
  }
}

TEST_F(PosixSweepTest, FailedOpensAreMessages) {
  const std::string csv_path = dir_ / "out.csv";
  // Old content serves as a marker: it has to survive all three failures below.
  WriteFile(csv_path, "old");
  const PosixOutcome map_open = Convert(Kind::kOpen, 1, EACCES);
  EXPECT_EQ(map_open.status, kExitSuccess);
  EXPECT_EQ(map_open.out, "No input file\r\n");
  EXPECT_EQ(map_open.err, "");
  EXPECT_EQ(map_open.csv, "old");  // not touched when the map cannot be opened

  // The map is the first file opened and the CSV the second. Failing the second still ends in a
  // message and a success status.
  const PosixOutcome csv_open = Convert(Kind::kOpen, 2, EROFS);
  EXPECT_EQ(csv_open.status, kExitSuccess);
  EXPECT_EQ(csv_open.out, "Cannot make " + csv_path + "\r\n");
  EXPECT_EQ(csv_open.csv, "old");

  // Emptying the CSV is a call of its own after the open, and its failure is reported like a
  // failed open.
  const PosixOutcome truncate = Convert(Kind::kFtruncate, 1, EIO);
  EXPECT_EQ(truncate.status, kExitSuccess);
  EXPECT_EQ(truncate.out, "Cannot make " + csv_path + "\r\n");
  EXPECT_EQ(truncate.csv, "old");  // opened, but not emptied
  EXPECT_EQ(truncate.map, map_);
}

}  // namespace
}  // namespace map2csv::testing
