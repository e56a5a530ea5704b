// Buffered text streams over a file or a standard stream.
#ifndef MAP2CSV_TEXT_STREAM_H_
#define MAP2CSV_TEXT_STREAM_H_

#include <array>
#include <cstddef>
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
// `buffer_size` bytes.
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
  EndTest AtEnd();

  // Reads the next line into `line` (an empty line at the end of the input).
  IoCode ReadLine(Line& line);

  // Closes the file; a stream on standard input leaves it open.
  IoCode Close();

  bool is_open() const { return open_; }
  // The open file, to tell whether another open names the same file.
  FileHandle handle() const { return handle_; }

 private:
  // Refills the empty buffer; at the end of the data or on failure, marks
  // the input ended.
  IoCode Fill();

  Platform& platform_;
  // buffer_[pos_, end_) holds bytes read and not yet consumed; pos_ <= end_
  // <= buffer_size_. When ended_, no further read is made.
  std::unique_ptr<char[]> buffer_;
  std::size_t buffer_size_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool open_ = false;
  bool standard_ = false;
  FileHandle handle_ = 0;
};

// A stream opened for writing, with a 128-byte buffer. The buffer is written
// out each time it fills (so the file only ever sees whole 128-byte blocks
// until the close), at every line end when the stream is a terminal, and when
// the stream is flushed or closed. Bytes pass unchanged.
class OutputStream final {
 public:
  static constexpr std::size_t kBufferSize = 128;

  explicit OutputStream(Platform& platform) : platform_(platform) {}
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Creates or empties the named file, or opens standard output when `path`
  // is empty (kCannotOpenOutput when there is none). Fails when `path` names
  // the file open as `reading`.
  IoCode Open(std::string_view path, FileHandle reading);

  // Writes `text` and the line end CR LF. A stream that is not open gives
  // kNotOpen. When a write-out fails, the block that failed is discarded and
  // the rest of `text` is not taken.
  IoCode WriteLine(std::string_view text);

  // Writes out what the buffer holds.
  IoCode Flush();

  // Writes out what the buffer holds, then closes the file; a stream on
  // standard output stays open. When the write-out fails, the file is not
  // closed.
  IoCode Close();

  bool is_open() const { return open_; }

 private:
  IoCode Put(std::string_view bytes);
  IoCode WriteOut();

  Platform& platform_;
  // buffer_[0, used_) holds bytes accepted and not yet written out;
  // used_ < kBufferSize between calls.
  std::array<char, kBufferSize> buffer_;
  std::size_t used_ = 0;
  bool open_ = false;
  bool standard_ = false;
  bool terminal_ = false;
  FileHandle handle_ = 0;
};

}  // namespace map2csv

#endif  // MAP2CSV_TEXT_STREAM_H_
