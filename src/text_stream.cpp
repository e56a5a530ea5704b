#include "text_stream.h"

#include <algorithm>
#include <cstring>

namespace map2csv {

namespace {

// The first CR or Ctrl-Z in [begin, end), or end. Ctrl-Z is rare in a map,
// so the common case is one vectorised scan for CR and a second one, bounded
// by the CR found, for Ctrl-Z.
const char* FindLineStop(const char* begin, const char* end) {
  const void* cr = std::memchr(begin, kCarriageReturn, static_cast<std::size_t>(end - begin));
  const char* stop = cr != nullptr ? static_cast<const char*>(cr) : end;
  const void* ctrl_z = std::memchr(begin, kCtrlZ, static_cast<std::size_t>(stop - begin));
  return ctrl_z != nullptr ? static_cast<const char*>(ctrl_z) : stop;
}

}  // namespace

InputStream::InputStream(Platform& platform, std::size_t buffer_size)
    : platform_(platform),
      buffer_(new char[std::max<std::size_t>(buffer_size, 1)]),
      buffer_size_(std::max<std::size_t>(buffer_size, 1)) {}

IoCode InputStream::Open(std::string_view path) {
  standard_ = path.empty();
  const OpenResult opened =
      standard_ ? platform_.OpenStandard(StandardStream::kInput) : platform_.OpenForReading(path);
  if (!opened.code.ok()) return opened.code;
  handle_ = opened.handle;
  open_ = true;
  pos_ = end_ = 0;
  ended_ = false;
  return {};
}

IoCode InputStream::Fill() {
  pos_ = end_ = 0;
  if (ended_) return {};
  const ReadResult read = platform_.Read(handle_, {buffer_.get(), buffer_size_});
  if (!read.code.ok() || read.count == 0) {
    ended_ = true;
    return read.code;
  }
  end_ = std::min(read.count, buffer_size_);
  return {};
}

InputStream::EndTest InputStream::AtEnd() {
  if (!open_) return {IoCode::Named(IoCode::kNotOpen), true};
  IoCode code;
  if (pos_ == end_) code = Fill();
  return {code, pos_ == end_ || buffer_[pos_] == kCtrlZ};
}

IoCode InputStream::ReadLine(Line& line) {
  line.length = 0;
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  IoCode code;
  // Take the line: bytes up to the first CR or Ctrl-Z, keeping the first 255.
  for (;;) {
    if (pos_ == end_) {
      code = Fill();
      if (pos_ == end_) return code;
    }
    const char* begin = buffer_.get() + pos_;
    const char* stop = FindLineStop(begin, buffer_.get() + end_);
    const std::size_t length = static_cast<std::size_t>(stop - begin);
    const std::size_t kept = std::min(length, Line::kCapacity - line.length);
    std::memcpy(line.bytes.data() + line.length, begin, kept);
    line.length += kept;
    pos_ += length;
    if (pos_ < end_) break;
  }
  // A Ctrl-Z stays where it is, so the input has ended; a CR is consumed with
  // one LF right after it.
  if (buffer_[pos_] == kCarriageReturn) {
    ++pos_;
    if (pos_ == end_) code = Fill();
    if (pos_ < end_ && buffer_[pos_] == kLineFeed) ++pos_;
  }
  return code;
}

IoCode InputStream::Close() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  open_ = false;
  if (standard_) return {};
  return platform_.Close(handle_);
}

IoCode OutputStream::Open(std::string_view path, FileHandle reading) {
  standard_ = path.empty();
  OpenResult opened;
  if (standard_) {
    opened = platform_.OpenStandard(StandardStream::kOutput);
    if (!opened.code.ok()) return IoCode::Named(IoCode::kCannotOpenOutput);
  } else {
    opened = platform_.OpenForWriting(path, reading);
    if (!opened.code.ok()) return opened.code;
  }
  handle_ = opened.handle;
  open_ = true;
  used_ = 0;
  terminal_ = platform_.IsTerminal(handle_);
  return {};
}

IoCode OutputStream::WriteOut() {
  const std::size_t count = used_;
  // A block that fails is discarded, not offered again.
  used_ = 0;
  if (count == 0) return {};
  return platform_.Write(handle_, {buffer_.data(), count});
}

IoCode OutputStream::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t taken = std::min(bytes.size(), kBufferSize - used_);
    std::memcpy(buffer_.data() + used_, bytes.data(), taken);
    used_ += taken;
    bytes.remove_prefix(taken);
    if (used_ == kBufferSize) {
      const IoCode code = WriteOut();
      if (!code.ok()) return code;
    }
  }
  return {};
}

IoCode OutputStream::WriteLine(std::string_view text) {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  static constexpr char kLineEnd[] = {kCarriageReturn, kLineFeed};
  IoCode code = Put(text);
  if (code.ok()) code = Put({kLineEnd, sizeof kLineEnd});
  if (code.ok() && terminal_) code = WriteOut();
  return code;
}

IoCode OutputStream::Flush() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  return WriteOut();
}

IoCode OutputStream::Close() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  const IoCode written = WriteOut();
  if (!written.ok()) return written;
  open_ = false;
  if (standard_) return {};
  return platform_.Close(handle_);
}

}  // namespace map2csv
