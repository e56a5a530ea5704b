// Buffered text streams over a file or a standard stream.
#ifndef MAP2CSV_TEXT_STREAM_H_
#define MAP2CSV_TEXT_STREAM_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "io_code.h"
#include "platform.h"

namespace map2csv {

inline constexpr char kCarriageReturn = '\x0D';
inline constexpr char kLineFeed = '\x0A';
inline constexpr char kCtrlZ = '\x1A';

// One line of input as the reader hands it over: at most 255 bytes, without
// its line end. Fixed storage, so reading allocates nothing.
struct Line {
  static constexpr std::size_t kCapacity = 255;
  std::array<char, kCapacity> bytes;
  std::size_t length = 0;

  std::string_view view() const { return {bytes.data(), length}; }
};

// Told before each read of an input stream.
class ReadHook {
 public:
  // A failure stops the reading; the stream reports it as the hook's.
  virtual IoCode BeforeRead() = 0;

 protected:
  ~ReadHook() = default;
};

// A stream opened for reading, handing out lines. These are its rules, and
// the rest of the program relies on them:
//
//  * A line is the run of bytes up to, not including, the next CR (0x0D), the
//    next Ctrl-Z (0x1A) or the end of the data. Only its first 255 bytes are
//    kept; the rest of a longer line is discarded (a cut may split a
//    multi-byte character: bytes are never interpreted).
//  * After a line, everything up to and including the next CR is skipped, and
//    then one LF if it follows that CR directly. A lone CR ends a line as CR
//    LF does. An LF that does not follow a CR is an ordinary byte of the line,
//    so a file with LF-only line breaks is one line.
//  * The input ends at the end of the data or at the first Ctrl-Z, whichever
//    comes first; nothing after a Ctrl-Z is ever read. The end is final: once
//    the data has ended, the stream never reads again.
//  * An empty file has no lines; a last line without a line end is still a
//    line; a final CR LF does not make an extra empty line.
//  * AtEnd() looks one byte ahead, reading more input when it needs to (on a
//    pipe or a terminal it waits), and consumes nothing.
//  * A failed read ends the input and is returned by the operation that made
//    it; the end of a pipe whose writer has gone is the end of the data.
//
// Memory is fixed at construction whatever the input: one buffer of
// `buffer_size` bytes, and one line of 255 bytes for a line that does not
// lie whole in the buffer.
class InputStream final {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  explicit InputStream(Platform& platform, std::size_t buffer_size = kDefaultBufferSize);
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens the named file, or standard input when `path` is empty.
  IoCode Open(std::string_view path);

  struct EndTest {
    IoCode code;
    bool at_end = true;
  };
  // The end-of-input test.
  EndTest AtEnd() {
    if (pos_ < end_) return {{}, false};
    return EndTestAfterFill();
  }

  // Where a scan stopped.
  struct ScanEnd {
    IoCode code;                // a failed read, or a failure of the hook
    bool at_line_start = true;  // the failed read was the end-of-input test
                                // before a line, not the reading of one
    bool stopped = false;       // `take` asked to stop
    bool hook_failed = false;   // `code` is the read hook's
  };

  // Calls hook->BeforeRead() before each read from now on.
  void set_read_hook(ReadHook* hook) { hook_ = hook; }

  // Hands the lines from here to the end of the input, in order, to
  // take(line, previous), which returns whether to go on. `previous` is the
  // line handed out before `line` in this scan (empty for the first); both
  // views stay valid until `take` returns. Before each line comes the
  // end-of-input test, as AtEnd() would make it.
  template <typename Take>
  ScanEnd Scan(Take&& take);

  struct LineRead {
    IoCode code;
    std::string_view line;  // valid until the next call on the stream
  };
  // Reads the next line (an empty line at the end of the input).
  LineRead ReadLine();

  // Closes the file; a stream on standard input leaves it open.
  IoCode Close();

  bool is_open() const { return open_; }
  // The open file, to tell whether another open names the same file.
  FileHandle handle() const { return handle_; }

 private:
  // Refills the empty buffer, after the read hook. The data ends at the end
  // of the file, at a failure (of the read or the hook), and at a Ctrl-Z,
  // which the buffer then ends just before.
  IoCode Fill();
  EndTest EndTestAfterFill();
  // The line from pos_ < end_ on when it does not lie whole in the buffer;
  // it is kept in spill_.
  LineRead ReadLineAcrossFills();

  // The offset of the first CR at or after `from` < end_, or end_.
  std::size_t NextCarriageReturn(std::size_t from) const;

  Platform& platform_;
  // buffer_[pos_, end_) holds bytes read and not yet consumed, none of them
  // a Ctrl-Z; pos_ <= end_ <= buffer_size_. When ended_, no further read is
  // made, and the input ends at end_. Bit i % 64 of cr_mask_[i / 64] is set
  // exactly when i < end_ and buffer_[i] is a CR, so that lines are found
  // without looking at every byte once per line.
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<std::uint64_t[]> cr_mask_;
  std::size_t buffer_size_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool open_ = false;
  bool standard_ = false;
  FileHandle handle_ = 0;
  ReadHook* hook_ = nullptr;
  bool hook_failed_ = false;
  Line spill_;     // a line that lies across refills of the buffer
  Line previous_;  // a scan's previous line, kept across a refill
};

template <typename Take>
InputStream::ScanEnd InputStream::Scan(Take&& take) {
  if (!open_) return {IoCode::Named(IoCode::kNotOpen), true, false};
  std::string_view previous;
  for (;;) {
    // Lines that lie whole in the buffer, with the byte after their CR, are
    // handed out where they lie; the loop keeps its state in locals.
    // `bits` holds the CRs of mask word `word` at or after pos (the bytes
    // between a CR and pos are never CRs).
    const char* const bytes = buffer_.get();
    const std::uint64_t* const mask = cr_mask_.get();
    const std::size_t end = end_;
    const std::size_t words = (end + 63) / 64;
    std::size_t pos = pos_;
    std::size_t word = pos / 64;
    std::uint64_t bits = pos < end ? mask[word] & (~std::uint64_t{0} << (pos % 64)) : 0;
    while (pos < end) {
      while (bits == 0 && ++word < words) bits = mask[word];
      if (bits == 0) break;
      const std::size_t cr = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      if (cr + 1 >= end) break;
      const std::string_view line(bytes + pos, std::min(cr - pos, Line::kCapacity));
      pos = cr + 1 + (bytes[cr + 1] == kLineFeed ? 1 : 0);
      if (!take(line, previous)) {
        pos_ = pos;
        return {{}, true, true};
      }
      previous = line;
    }
    pos_ = pos;
    // A refill overwrites the buffer: keep the previous line apart.
    if (!previous.empty()) {
      std::memmove(previous_.bytes.data(), previous.data(), previous.size());
      previous = {previous_.bytes.data(), previous.size()};
    }
    if (pos_ == end_) {
      const IoCode code = Fill();
      if (!code.ok()) return {code, true, false, hook_failed_};
      if (pos_ == end_) return {};
      continue;
    }
    const LineRead read = ReadLineAcrossFills();
    if (!read.code.ok()) return {read.code, false, false, hook_failed_};
    if (!take(read.line, previous)) return {{}, true, true};
    std::memcpy(previous_.bytes.data(), read.line.data(), read.line.size());
    previous = {previous_.bytes.data(), read.line.size()};
  }
}

// A stream opened for writing, with a 128-byte buffer: bytes reach the file
// in whole 128-byte blocks, each block in one write, and what is left at the
// close. A full block may wait behind the next ones, up to kHeldBlocks of
// them, until WriteOutFullBlocks(): so a program can write its blocks out in
// bursts at the points it chooses (the converter does so before each read of
// the map), which keeps the system calls together and the work between them
// uninterrupted. On a terminal each block goes out as soon as it is full and
// every line end writes out the rest. Flush and Close write out everything.
// Bytes pass unchanged.
class OutputStream final {
 public:
  static constexpr std::size_t kBufferSize = 128;  // the block
  static constexpr std::size_t kHeldBlocks = 64;

  explicit OutputStream(Platform& platform) : platform_(platform) {}
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Creates or empties the named file, or opens standard output when `path`
  // is empty (kCannotOpenOutput when there is none). Fails when `path` names
  // the file open as `reading`.
  IoCode Open(std::string_view path, FileHandle reading);

  // Writes `text` and the line end CR LF. A stream that is not open gives
  // kNotOpen. When a write-out fails, the block that failed and those behind
  // it are discarded and the rest of `text` is not taken.
  IoCode WriteLine(std::string_view text) {
    // Most lines just join the buffer.
    if (open_ && used_ + text.size() + 2 < limit_ && !terminal_) {
      if (!text.empty()) std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
      buffer_[used_++] = kCarriageReturn;
      buffer_[used_++] = kLineFeed;
      return {};
    }
    return WriteLineWithWriteOut(text);
  }

  // Writes out the full blocks the buffer holds, one write each.
  IoCode WriteOutFullBlocks();

  // Writes out everything the buffer holds.
  IoCode Flush();

  // Writes out everything the buffer holds, then closes the file; a stream
  // on standard output stays open. When the write-out fails, the file is not
  // closed.
  IoCode Close();

  bool is_open() const { return open_; }

 private:
  static constexpr std::size_t kCapacity = kBufferSize * kHeldBlocks;

  IoCode WriteLineWithWriteOut(std::string_view text);
  IoCode Put(std::string_view bytes);
  IoCode WriteOutAll();

  Platform& platform_;
  // buffer_[0, used_) holds bytes accepted and not yet written out, its
  // full 128-byte blocks first; used_ < limit_ between calls, limit_ being
  // one block on a terminal and kCapacity elsewhere.
  std::array<char, kCapacity> buffer_;
  std::size_t used_ = 0;
  std::size_t limit_ = kCapacity;
  bool open_ = false;
  bool standard_ = false;
  bool terminal_ = false;
  FileHandle handle_ = 0;
};

}  // namespace map2csv

#endif  // MAP2CSV_TEXT_STREAM_H_
