/*
 * Serves the converter's file calls from byte strings, so a run touches no disk. An open turns a
 * path into a handle, which is an index into open_, and later calls find the entry again through
 * Lookup. Closing only marks the entry, so a handle is not reused and a stale one is refused as a
 * bad descriptor. The standard streams have negative handles outside that table. Contents belong
 * to the shared File and read offsets to each open, so links see the same bytes.
 */
#include "memory_platform.h"

#include <algorithm>
#include <cstring>

namespace map2csv::testing {

namespace {
constexpr int kBadDescriptor = 9;  // what reading a closed descriptor gives
// Matches neither standard handle and is negative, so Lookup rejects it: an absent standard input
// opens without error and fails at the first read.
constexpr FileHandle kAbsentInput = -102;
}  // namespace

std::shared_ptr<MemoryPlatform::File> MemoryPlatform::AddFile(const std::string& path,
                                                              std::string bytes) {
  auto file = std::make_shared<File>();
  file->bytes = std::move(bytes);
  // Replacing puts a new File under this path only; links and open handles keep the old one.
  files_[path] = file;
  return file;
}

void MemoryPlatform::Link(const std::string& path, const std::string& alias) {
  // Both names share one File, which is how OpenForWriting recognizes a link. at() throws if
  // `path` was not added before.
  files_[alias] = files_.at(path);
}

std::shared_ptr<MemoryPlatform::File> MemoryPlatform::Find(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : found->second;
}

int MemoryPlatform::open_files() const {
  return static_cast<int>(
      std::count_if(open_.begin(), open_.end(), [](const OpenFile& f) { return f.open; }));
}

// The pointer is good only until the next open, since push_back may move the entries.
MemoryPlatform::OpenFile* MemoryPlatform::Lookup(FileHandle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= open_.size()) return nullptr;
  OpenFile& file = open_[static_cast<std::size_t>(handle)];
  return file.open ? &file : nullptr;
}

OpenResult MemoryPlatform::OpenForReading(std::string_view path) {
  std::shared_ptr<File> file = Find(std::string(path));
  if (file == nullptr) return {IoCode::Named(IoCode::kFileNotFound)};
  if (file->directory) return {IoCode::OtherSystemError(21)};
  open_.push_back({file, 0, true});
  return {{}, static_cast<FileHandle>(open_.size() - 1)};
}

OpenResult MemoryPlatform::OpenForWriting(std::string_view path, FileHandle reading) {
  const std::string name(path);
  std::shared_ptr<File> file = Find(name);
  if (file != nullptr && file->directory) return {IoCode::OtherSystemError(21)};
  if (name.find('/') != std::string::npos && !Exists(name.substr(0, name.rfind('/')))) {
    return {IoCode::Named(IoCode::kFileNotFound)};
  }
  // Compares File objects rather than names, so a link to the map is refused as well. This has to
  // come before the clear() below, or a refused open would destroy the map. A `reading` of -1
  // finds no entry and skips the check.
  const OpenFile* read_file = Lookup(reading);
  if (file != nullptr && read_file != nullptr && read_file->file == file) {
    return {IoCode::Named(IoCode::kAccessDenied)};
  }
  if (file == nullptr) file = AddFile(name, "");
  if (!file->terminal) file->bytes.clear();
  open_.push_back({file, 0, true});
  return {{}, static_cast<FileHandle>(open_.size() - 1)};
}

OpenResult MemoryPlatform::OpenStandard(StandardStream stream) {
  if (stream == StandardStream::kInput) {
    return {{}, standard_input_absent ? kAbsentInput : kStandardInput};
  }
  if (standard_output_absent) return {IoCode::OtherSystemError(kBadDescriptor)};
  return {{}, kStandardOutput};
}

ReadResult MemoryPlatform::Read(FileHandle handle, std::span<char> buffer) {
  const std::string* bytes = nullptr;
  std::size_t* offset = nullptr;
  if (handle == kStandardInput) {
    bytes = &standard_input;
    offset = &input_offset_;
  } else if (OpenFile* file = Lookup(handle)) {
    bytes = &file->file->bytes;
    offset = &file->offset;
  } else {
    return {IoCode::OtherSystemError(kBadDescriptor), 0};
  }
  // With 10 bytes, offset 7, a chunk of 4 and a large buffer this gives min(4, 3) = 3; the next
  // read gives 0, which means the end of the data.
  const std::size_t count = std::min({buffer.size(), read_chunk, bytes->size() - *offset});
  std::memcpy(buffer.data(), bytes->data() + *offset, count);
  *offset += count;
  return {{}, count};
}

IoCode MemoryPlatform::Write(FileHandle handle, std::span<const char> bytes) {
  File* file = nullptr;
  if (handle == kStandardOutput) {
    file = &standard_output;
  } else if (OpenFile* open_file = Lookup(handle)) {
    file = open_file->file.get();
  } else {
    return IoCode::OtherSystemError(kBadDescriptor);
  }
  file->bytes.append(bytes.data(), bytes.size());
  file->writes.push_back(bytes.size());
  return {};
}

IoCode MemoryPlatform::Close(FileHandle handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return IoCode::OtherSystemError(kBadDescriptor);
  file->open = false;
  return {};
}

bool MemoryPlatform::IsTerminal(FileHandle handle) {
  if (handle == kStandardOutput) return standard_output.terminal;
  const OpenFile* file = Lookup(handle);
  return file != nullptr && file->file->terminal;
}

void MemoryPlatform::ShowErrorReport(std::string_view report) {
  if (!standard_error_absent) standard_error.append(report);
}

}  // namespace map2csv::testing
