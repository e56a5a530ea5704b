/*
 * Checks the line rules of the input stream and the block rules of the output stream against an
 * in-memory platform. Most tests put a FaultPlatform in front of the MemoryPlatform: the first
 * counts calls and makes a chosen one fail, the second holds the bytes and the size of each write.
 * The reader cases are a table run over many read and buffer sizes, while the other tests each set
 * up one situation. Contents and faults are set before the stream operation that meets them, and
 * results are read from the stream, the stored bytes and the call counts.
 */
#include "text_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_platform.h"
#include "memory_platform.h"

namespace map2csv {
namespace {

using testing::FaultPlatform;
using testing::MemoryPlatform;
using Call = FaultPlatform::Call;

// Reads a line and keeps a copy, as the view is only good until the next
// call.
IoCode ReadInto(InputStream& stream, std::string& line) {
  const InputStream::LineRead read = stream.ReadLine();
  line.assign(read.line);
  return read.code;
}

// Every line the reader hands out, in the way the converter asks for them:
// an end-of-input test before each line.
std::vector<std::string> ReadAllLines(const std::string& input, std::size_t read_chunk,
                                      std::size_t buffer_size) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_input = input;
  memory.read_chunk = read_chunk;
  InputStream stream(platform, buffer_size);
  EXPECT_TRUE(stream.Open("").ok());
  std::vector<std::string> lines;
  std::string line;
  for (;;) {
    const InputStream::EndTest end = stream.AtEnd();
    EXPECT_TRUE(end.code.ok());
    if (end.at_end) break;
    EXPECT_TRUE(ReadInto(stream, line).ok());
    lines.emplace_back(line);
    // Each line uses up at least one byte, so an input of n bytes has at most n lines. Without
    // this check a reader that stands still would loop for ever instead of failing.
    if (lines.size() > input.size() + 1) {
      ADD_FAILURE() << "the reader does not advance";
      break;
    }
  }
  EXPECT_TRUE(stream.Close().ok());
  return lines;
}

// One input with the lines it must give. `name` becomes part of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores, as GoogleTest requires.
struct ReaderCase {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

// 45 bytes over the 255 that a line keeps. Both strings must be defined above the table, which
// copies them while it is initialized.
const std::string k300(300, 'x');
const std::string k255(255, 'x');

// Some literals are split after \x1a because a hex escape takes in every hex digit that follows:
// unsplit, the "cd" would become part of the escape. The strings with a NUL byte are built with an
// explicit length of 6, as they would otherwise stop at the NUL, their first byte.
const ReaderCase kReaderCases[] = {
    {"EmptyInputHasNoLines", "", {}},
    {"LastLineWithoutLineEnd", "abc", {"abc"}},
    {"FinalCrLfMakesNoExtraLine", "abc\r\n", {"abc"}},
    {"CrLfLines", "abc\r\ndef", {"abc", "def"}},
    {"LoneCrEndsALine", "abc\rdef\r", {"abc", "def"}},
    {"LfOnlyIsOneLine", "a\nb\nc\n", {"a\nb\nc\n"}},
    {"EmptyLines", "a\r\n\r\nb", {"a", "", "b"}},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"OnlyOneLfIsSkipped", "a\r\n\nb", {"a", "\nb"}},
    {"LfBeforeCrBelongsToTheLine", "a\n\r\nb", {"a\n", "b"}},
    {"LoneCr", "\r", {""}},
    {"LoneCrLf", "\r\n", {""}},
    {"LoneLf", "\n", {"\n"}},
    {"CtrlZEndsInputInsideALine",
     "ab\x1a"
     "cd\r\nef",
     {"ab"}},
    {"CtrlZAtStart",
     "\x1a"
     "ab\r\n",
     {}},
    {"CtrlZAfterCr", "ab\r\x1a\r\ncd", {"ab"}},
    {"CtrlZAfterCrLf",
     "ab\r\n\x1a"
     "cd",
     {"ab"}},
    {"LineCutAt255", k300 + "\r\nb", {k255, "b"}},
    {"LineOfExactly255", k255 + "\r\nb", {k255, "b"}},
    {"LineOf256", k255 + "y", {k255}},
    {"CtrlZInTheDiscardedTail", k300 + "\x1a\r\nb", {k255}},
    {"CrInTheDiscardedTailEndsTheLine", k300 + "\rb", {k255, "b"}},
    {"BytesPassUnchanged",
     std::string("\0\xff\x82\xa0\t\x7f", 6) + "\r\n",
     {std::string("\0\xff\x82\xa0\t\x7f", 6)}},
};

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// No delivery of the bytes and no buffer size may change a result, so each
// case runs with read chunks and buffers small enough to cut every CR LF and
// every field, and with the real buffer.
TEST_P(ReaderTest, GivesTheLinesWhateverTheBufferBoundaries) {
  const ReaderCase& test = GetParam();
  // Thirty combinations for each case. With a buffer of 1 byte no line lies in it together with
  // the byte after its CR, so each line goes through ReadLineAcrossFills. Buffers below 64 bytes
  // leave the marking of CRs to the byte loop in Fill; the long cases in the larger buffers also
  // reach the 64-byte block scan.
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 128u, 65536u}) {
    for (std::size_t buffer : {1u, 2u, 3u, 64u, 65536u}) {
      EXPECT_EQ(ReadAllLines(test.input, chunk, buffer), test.lines)
          << "read chunk " << chunk << ", buffer " << buffer;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(InputStreamTest, EndTestLooksAheadWithoutConsuming) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_input = "ab\r\ncd";
  memory.read_chunk = 1;
  InputStream stream(platform, 1);
  ASSERT_TRUE(stream.Open("").ok());
  EXPECT_FALSE(stream.AtEnd().at_end);
  // The second test finds the byte that the first one read still waiting, so it answers without a
  // read.
  EXPECT_FALSE(stream.AtEnd().at_end);
  std::string line;
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_EQ(line, "ab");
  // No AtEnd() comes before this line: ReadLine refills the empty buffer itself. The LF of the
  // first line was already skipped by the call that returned "ab".
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_EQ(line, "cd");
  EXPECT_TRUE(stream.AtEnd().at_end);
}

TEST(InputStreamTest, EndIsFinal) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_input = "ab";
  InputStream stream(platform);
  ASSERT_TRUE(stream.Open("").ok());
  std::string line;
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_TRUE(stream.AtEnd().at_end);
  // Reading "ab" found no CR and so went on to the read that gave no bytes, which made the end
  // final. The count taken here must therefore not grow, although more data turns up below.
  const int reads = platform.calls(Call::kRead);
  memory.standard_input += "more\r\n";  // as if a terminal had more to give
  EXPECT_TRUE(stream.AtEnd().at_end);
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_EQ(line, "");
  EXPECT_EQ(platform.calls(Call::kRead), reads);
}

// The first read brings the Ctrl-Z at offset 2 into the 16-byte buffer. Fill cuts the data there
// and marks the input as ended, so one read is enough although 100000 bytes follow.
TEST(InputStreamTest, NothingAfterCtrlZIsRead) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_input = "ab\x1a" + std::string(100000, 'x');
  InputStream stream(platform, 16);
  ASSERT_TRUE(stream.Open("").ok());
  std::string line;
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_TRUE(stream.AtEnd().at_end);
  ASSERT_TRUE(ReadInto(stream, line).ok());
  EXPECT_TRUE(stream.AtEnd().at_end);
  EXPECT_EQ(platform.calls(Call::kRead), 1);
}

TEST(InputStreamTest, FailedReadIsReturnedByTheOperationThatMadeIt) {
  // The same code must come back unchanged from whichever operation made the failing read.
  const IoCode failure = IoCode::OtherSystemError(5);
  {
    MemoryPlatform memory;
    FaultPlatform platform(memory);
    memory.standard_input = "abc\r\n";
    // A fault names the call, which one of its kind fails, counted from 1, and the code it gives.
    platform.faults = {{Call::kRead, 1, failure}};
    InputStream stream(platform);
    ASSERT_TRUE(stream.Open("").ok());
    const InputStream::EndTest end = stream.AtEnd();
    EXPECT_EQ(end.code, failure);
    // A failure also counts as the end, so `code` is what tells it from a plain end of the data.
    EXPECT_TRUE(end.at_end);
  }
  {
    // A failure in the middle of a line ends it there, and the input with it.
    MemoryPlatform memory;
    FaultPlatform platform(memory);
    memory.standard_input = "abcdef\r\n";
    memory.read_chunk = 2;
    platform.faults = {{Call::kRead, 2, failure}};
    InputStream stream(platform, 2);
    ASSERT_TRUE(stream.Open("").ok());
    ASSERT_FALSE(stream.AtEnd().at_end);
    std::string line;
    // The first read gives "ab" without a CR, so the line needs a second read, and that one fails.
    EXPECT_EQ(ReadInto(stream, line), failure);
    const InputStream::EndTest end = stream.AtEnd();
    // The failure was handed over with the line and is not repeated: from here on the stream is
    // simply at its end, and no third read is made.
    EXPECT_TRUE(end.code.ok());
    EXPECT_TRUE(end.at_end);
    EXPECT_EQ(platform.calls(Call::kRead), 2);
  }
  {
    // The look-ahead for the LF after a CR is part of reading the line.
    MemoryPlatform memory;
    FaultPlatform platform(memory);
    memory.standard_input = "ab\r\n";
    // The first read gives "ab" and the CR, which is then the last byte in the buffer. Only a
    // second read can tell whether an LF follows.
    memory.read_chunk = 3;
    platform.faults = {{Call::kRead, 2, failure}};
    InputStream stream(platform, 3);
    ASSERT_TRUE(stream.Open("").ok());
    std::string line;
    EXPECT_EQ(ReadInto(stream, line), failure);
    EXPECT_EQ(platform.calls(Call::kRead), 2);
  }
}

// An empty path selects standard input, and Close then ends the stream's use of it without calling
// the platform.
TEST(InputStreamTest, StandardInputIsNeverClosed) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  InputStream stream(platform);
  ASSERT_TRUE(stream.Open("").ok());
  EXPECT_TRUE(stream.Close().ok());
  EXPECT_EQ(platform.calls(Call::kClose), 0);
}

TEST(InputStreamTest, ClosesItsFile) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.AddFile("app.map", "x");
  InputStream stream(platform);
  ASSERT_TRUE(stream.Open("app.map").ok());
  // Counted in the memory platform, to show that the file itself is closed and not just the stream
  // marked as such.
  EXPECT_EQ(memory.open_files(), 1);
  EXPECT_TRUE(stream.Close().ok());
  EXPECT_EQ(memory.open_files(), 0);
}

// A failed Open leaves the stream not open, and the line read, the end test and the close must
// each say so instead of reaching the platform with a handle that was never set.
TEST(InputStreamTest, StreamThatIsNotOpen) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  InputStream stream(platform);
  EXPECT_EQ(stream.Open("missing.map"), IoCode::Named(IoCode::kFileNotFound));
  std::string line;
  EXPECT_EQ(ReadInto(stream, line), IoCode::Named(IoCode::kNotOpen));
  EXPECT_EQ(stream.AtEnd().code, IoCode::Named(IoCode::kNotOpen));
  EXPECT_EQ(stream.Close(), IoCode::Named(IoCode::kNotOpen));
}

// --- OutputStream ---

std::vector<std::size_t> Blocks(std::size_t total) {
  // The write sizes expected for `total` bytes: 300 gives 128, 128 and 44, while 256 gives 128
  // twice and no empty last write.
  std::vector<std::size_t> blocks(total / OutputStream::kBufferSize, OutputStream::kBufferSize);
  if (total % OutputStream::kBufferSize != 0) blocks.push_back(total % OutputStream::kBufferSize);
  return blocks;
}

TEST(OutputStreamTest, WritesOutWholeBlocksThenTheRestAtTheClose) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  OutputStream stream(platform);
  ASSERT_TRUE(stream.Open("out.csv", -1).ok());
  const auto file = memory.Find("out.csv");
  std::string expected;
  // The texts grow from 0 to 133 bytes, 1370 bytes in all with the line ends. That stays far below
  // the 8192 the buffer holds, so no line causes a write-out by itself.
  for (int i = 0; i < 20; ++i) {
    const std::string text(static_cast<std::size_t>(i * 7), static_cast<char>('a' + i));
    const std::string before = file->bytes;
    ASSERT_TRUE(stream.WriteLine(text).ok());
    expected += text + "\r\n";
    // Full blocks wait for the write-out, which sends exactly the whole ones.
    EXPECT_EQ(file->bytes, before);
    ASSERT_TRUE(stream.WriteOutFullBlocks().ok());
    // The division drops the remainder, which leaves the length of the whole blocks.
    EXPECT_EQ(file->bytes, expected.substr(0, expected.size() / 128 * 128));
  }
  ASSERT_TRUE(stream.Close().ok());
  EXPECT_EQ(file->bytes, expected);
  // Ten blocks of 128 and a last write of 90: writing out after every line must not produce
  // shorter blocks.
  EXPECT_EQ(file->writes, Blocks(expected.size()));
  EXPECT_EQ(memory.open_files(), 0);
}

TEST(OutputStreamTest, HeldBlocksGoOutWhenTheBufferIsFull) {
  MemoryPlatform memory;
  OutputStream stream(memory);
  ASSERT_TRUE(stream.Open("out.csv", -1).ok());
  const std::size_t held = OutputStream::kBufferSize * OutputStream::kHeldBlocks;
  std::string expected;
  while (expected.size() < held) {
    // Each line takes 100 bytes, and the loop ends after 82 of them, at 8200. The last one finds
    // 8100 bytes in the buffer: 92 more fill it and send the 64 blocks, and the other 8 wait for
    // the close.
    ASSERT_TRUE(stream.WriteLine(std::string(98, 'r')).ok());
    expected += std::string(98, 'r') + "\r\n";
  }
  // The line that filled the buffer sent every block it held, one write each.
  const auto file = memory.Find("out.csv");
  EXPECT_EQ(file->bytes, expected.substr(0, held));
  EXPECT_EQ(file->writes, Blocks(held));
  ASSERT_TRUE(stream.Close().ok());
  EXPECT_EQ(file->bytes, expected);
}

TEST(OutputStreamTest, TerminalGetsEachLineAtOnce) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_output.terminal = true;
  OutputStream stream(platform);
  ASSERT_TRUE(stream.Open("", -1).ok());
  ASSERT_TRUE(stream.WriteLine("first").ok());
  EXPECT_EQ(memory.standard_output.bytes, "first\r\n");
  // A line longer than the buffer: a full block, then the rest at its end.
  const std::string long_line(200, 'z');
  ASSERT_TRUE(stream.WriteLine(long_line).ok());
  EXPECT_EQ(memory.standard_output.bytes, "first\r\n" + long_line + "\r\n");
  // 200 bytes and the line end make 202, which go out as 128 and 74. The 7 before them show that a
  // short line is not held back.
  EXPECT_EQ(memory.standard_output.writes, (std::vector<std::size_t>{7, 128, 74}));
  ASSERT_TRUE(stream.Close().ok());
}

TEST(OutputStreamTest, StandardOutputIsNeverClosed) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  OutputStream stream(platform);
  ASSERT_TRUE(stream.Open("", -1).ok());
  ASSERT_TRUE(stream.WriteLine("x").ok());
  // Output that is not a terminal is held, so these 3 bytes appear only at the close, which writes
  // them but leaves the handle open.
  EXPECT_EQ(memory.standard_output.bytes, "");
  ASSERT_TRUE(stream.Close().ok());
  EXPECT_EQ(memory.standard_output.bytes, "x\r\n");
  EXPECT_EQ(platform.calls(Call::kClose), 0);
}

TEST(OutputStreamTest, AbsentStandardOutputCannotBeOpened) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  memory.standard_output_absent = true;
  OutputStream stream(platform);
  // The failed Open leaves the stream not open, so the calls after it give kNotOpen and not the
  // code of the failure.
  EXPECT_EQ(stream.Open("", -1), IoCode::Named(IoCode::kCannotOpenOutput));
  EXPECT_EQ(stream.WriteLine("x"), IoCode::Named(IoCode::kNotOpen));
  EXPECT_EQ(stream.Flush(), IoCode::Named(IoCode::kNotOpen));
  EXPECT_EQ(stream.Close(), IoCode::Named(IoCode::kNotOpen));
}

TEST(OutputStreamTest, FailedBlockIsDiscardedAndTheRestNotTaken) {
  {
    MemoryPlatform memory;
    FaultPlatform platform(memory);
    platform.faults = {{Call::kWrite, 2, IoCode::Named(IoCode::kDiskFull)}};
    OutputStream stream(platform);
    ASSERT_TRUE(stream.Open("out.csv", -1).ok());
    // 300 bytes: the first block arrives, the second fails and is gone.
    ASSERT_TRUE(stream.WriteLine(std::string(298, 'q')).ok());
    // The 44 bytes behind the two full blocks are dropped with the failed one, and no third write
    // is tried.
    EXPECT_EQ(stream.WriteOutFullBlocks(), IoCode::Named(IoCode::kDiskFull));
    EXPECT_EQ(memory.Find("out.csv")->bytes, std::string(128, 'q'));
    EXPECT_EQ(platform.calls(Call::kWrite), 2);
  }
  {
    // A line that fills the buffer: the write-out fails, the rest of the
    // line is not taken.
    MemoryPlatform memory;
    FaultPlatform platform(memory);
    platform.faults = {{Call::kWrite, 2, IoCode::Named(IoCode::kDiskFull)}};
    OutputStream stream(platform);
    ASSERT_TRUE(stream.Open("out.csv", -1).ok());
    // The first 8192 bytes fill the buffer and start the write-out, whose second block fails. The
    // 11808 bytes not yet taken and the line end never enter the buffer.
    EXPECT_EQ(stream.WriteLine(std::string(20000, 'q')), IoCode::Named(IoCode::kDiskFull));
    EXPECT_EQ(memory.Find("out.csv")->bytes, std::string(128, 'q'));
    EXPECT_EQ(platform.calls(Call::kWrite), 2);
  }
}

TEST(OutputStreamTest, FailedWriteOutAtTheCloseLeavesTheFileOpen) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  platform.faults = {{Call::kWrite, 1, IoCode::OtherSystemError(5)}};
  OutputStream stream(platform);
  ASSERT_TRUE(stream.Open("out.csv", -1).ok());
  ASSERT_TRUE(stream.WriteLine("x").ok());
  // Close returns the failure of the write before it gets to the platform's close, so the file
  // still counts as open.
  EXPECT_EQ(stream.Close(), IoCode::OtherSystemError(5));
  EXPECT_EQ(platform.calls(Call::kClose), 0);
  EXPECT_EQ(memory.open_files(), 1);
}

TEST(OutputStreamTest, FailedCloseIsReturned) {
  MemoryPlatform memory;
  FaultPlatform platform(memory);
  platform.faults = {{Call::kClose, 1, IoCode::OtherSystemError(5)}};
  OutputStream stream(platform);
  ASSERT_TRUE(stream.Open("out.csv", -1).ok());
  ASSERT_TRUE(stream.WriteLine("x").ok());
  EXPECT_EQ(stream.Close(), IoCode::OtherSystemError(5));
  // The bytes are written before the file is closed, so they are in place even though the close
  // reports a failure.
  EXPECT_EQ(memory.Find("out.csv")->bytes, "x\r\n");
}

}  // namespace
}  // namespace map2csv
