/*
 * Turns platform reads into lines ended by CR, and gathers written lines into 128-byte blocks. On
 * the input side Fill makes the reads: it reloads the buffer, marks the CRs and cuts the data at a
 * Ctrl-Z, and the line functions then move pos_ towards end_. On the output side Put copies bytes
 * in and the write-out functions empty the buffer. A stream must be opened before use, and Close
 * leaves a standard stream's handle open.
 */
#include "text_stream.h"

#include <algorithm>
#include <cstring>

#include "byte_mask.h"

namespace map2csv {

// A size of 0 is raised to 1, so that a read always has room for a byte. The mask has a word for
// each started 64 bytes, and a spare one when the size is a multiple of 64.
InputStream::InputStream(Platform& platform, std::size_t buffer_size)
    : platform_(platform),
      buffer_(new char[std::max<std::size_t>(buffer_size, 1)]),
      cr_mask_(new std::uint64_t[std::max<std::size_t>(buffer_size, 1) / 64 + 1]()),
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
  hook_failed_ = false;
  return {};
}

IoCode InputStream::Fill() {
  pos_ = end_ = 0;
  // Once the data has ended this gives OK and an empty buffer, so a failure is reported once and
  // then looks like a plain end.
  if (ended_) return {};
  if (hook_ != nullptr) {
    const IoCode code = hook_->BeforeRead();
    if (!code.ok()) {
      ended_ = true;
      hook_failed_ = true;
      return code;
    }
  }
  const ReadResult read = platform_.Read(handle_, {buffer_.get(), buffer_size_});
  if (!read.code.ok() || read.count == 0) {
    ended_ = true;
    return read.code;
  }
  end_ = std::min(read.count, buffer_size_);
  // One pass over the block marks its CRs for the line search and notices a
  // Ctrl-Z: nothing after one counts, so the data simply ends there.
  const char* bytes = buffer_.get();
  // A block with a Ctrl-Z leaves `word` on itself, and the byte loop goes over it again to find
  // the place. With 130 bytes and a Ctrl-Z at 70, block 0 is masked whole, the loop runs from 64
  // to 70, and end_ becomes 70.
  std::size_t word = 0;
  for (; word < end_ / 64; ++word) {
    const ByteMasks masks = ScanBlock64(bytes + 64 * word);
    cr_mask_[word] = masks.carriage_returns;
    if (masks.any_ctrl_z) break;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 64 * word; i < end_; ++i) {
    if (bytes[i] == kCtrlZ) {
      end_ = i;
      ended_ = true;
      break;
    }
    tail |= static_cast<std::uint64_t>(bytes[i] == kCarriageReturn) << (i % 64);
    if (i % 64 == 63) {
      cr_mask_[i / 64] = tail;
      tail = 0;
    }
  }
  if (end_ % 64 != 0) cr_mask_[end_ / 64] = tail;
  return {};
}

InputStream::EndTest InputStream::EndTestAfterFill() {
  if (!open_) return {IoCode::Named(IoCode::kNotOpen), true};
  const IoCode code = Fill();
  return {code, pos_ == end_};
}

std::size_t InputStream::NextCarriageReturn(std::size_t from) const {
  const std::size_t words = (end_ + 63) / 64;
  // Clears the bits below `from`: for 70, bits 0 to 5 of word 1. A CR at 75 is then found as 64 +
  // 11.
  std::uint64_t bits = cr_mask_[from / 64] & (~std::uint64_t{0} << (from % 64));
  for (std::size_t word = from / 64;;) {
    if (bits != 0) return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    if (++word >= words) return end_;
    bits = cr_mask_[word];
  }
}

InputStream::LineRead InputStream::ReadLine() {
  LineRead read;
  // Stopping at the first line means no refill follows, so the view into the buffer or spill_
  // outlives the scan.
  const ScanEnd end = Scan([&read](std::string_view line, std::string_view) {
    read.line = line;
    return false;
  });
  read.code = end.code;
  return read;
}

InputStream::LineRead InputStream::ReadLineAcrossFills() {
  if (!open_) return {IoCode::Named(IoCode::kNotOpen), {}};
  spill_.length = 0;
  IoCode code;
  for (;;) {
    if (pos_ == end_) {
      code = Fill();
      if (pos_ == end_) return {code, spill_.view()};
    }
    const std::size_t cr = NextCarriageReturn(pos_);
    const std::size_t length = cr - pos_;
    // Past 255 bytes nothing is copied, but pos_ still moves on to the CR. A 300-byte line at the
    // start of a 128-byte buffer is kept as 128, 127 and 0 bytes.
    const std::size_t kept = std::min(length, Line::kCapacity - spill_.length);
    std::memcpy(spill_.bytes.data() + spill_.length, buffer_.get() + pos_, kept);
    spill_.length += kept;
    pos_ = cr;
    if (cr < end_) break;
  }
  // Past the CR, and past one LF right after it, which may take a refill.
  ++pos_;
  if (pos_ == end_) code = Fill();
  if (pos_ < end_ && buffer_[pos_] == kLineFeed) ++pos_;
  return {code, spill_.view()};
}

IoCode InputStream::Close() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  open_ = false;
  pos_ = end_ = 0;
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
  limit_ = terminal_ ? kBufferSize : kCapacity;
  return {};
}

IoCode OutputStream::WriteOutFullBlocks() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  // 300 bytes give two writes and leave 44 to move to the front.
  const std::size_t full = used_ - used_ % kBufferSize;
  for (std::size_t at = 0; at < full; at += kBufferSize) {
    const IoCode code = platform_.Write(handle_, {buffer_.data() + at, kBufferSize});
    if (!code.ok()) {
      // The block that failed is discarded, and the run ends with it.
      used_ = 0;
      return code;
    }
  }
  used_ -= full;
  std::memmove(buffer_.data(), buffer_.data() + full, used_);
  return {};
}

IoCode OutputStream::WriteOutAll() {
  IoCode code = WriteOutFullBlocks();
  if (code.ok() && used_ > 0) {
    code = platform_.Write(handle_, {buffer_.data(), used_});
    // Cleared even when the write failed, so a second Close does not send these bytes again and
    // goes on to close the file.
    used_ = 0;
  }
  return code;
}

IoCode OutputStream::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    // There is room on entry, as used_ < limit_, and limit_ is a whole number of blocks, so a
    // write-out at the limit empties the buffer.
    const std::size_t taken = std::min(bytes.size(), limit_ - used_);
    std::memcpy(buffer_.data() + used_, bytes.data(), taken);
    used_ += taken;
    bytes.remove_prefix(taken);
    if (used_ == limit_) {
      const IoCode code = WriteOutFullBlocks();
      if (!code.ok()) return code;
    }
  }
  return {};
}

IoCode OutputStream::WriteLineWithWriteOut(std::string_view text) {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  static constexpr char kLineEnd[] = {kCarriageReturn, kLineFeed};
  IoCode code = Put(text);
  if (code.ok()) code = Put({kLineEnd, sizeof kLineEnd});
  if (code.ok() && terminal_) code = WriteOutAll();
  return code;
}

IoCode OutputStream::Flush() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  return WriteOutAll();
}

IoCode OutputStream::Close() {
  if (!open_) return IoCode::Named(IoCode::kNotOpen);
  const IoCode written = WriteOutAll();
  if (!written.ok()) return written;
  open_ = false;
  if (standard_) return {};
  return platform_.Close(handle_);
}

}  // namespace map2csv
