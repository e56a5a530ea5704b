// The operating-system services the converter uses, and nothing more.
//
// This is the program's one platform seam: platform_posix.cpp implements it
// for Linux, and tests substitute their own implementations in-process. No
// other source file of the program includes a system header.
#ifndef MAP2CSV_PLATFORM_H_
#define MAP2CSV_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io_code.h"

namespace map2csv {

// An open file or standard stream. Its value means something only to the
// platform that gave it out.
using FileHandle = std::intptr_t;

enum class StandardStream { kInput, kOutput };

struct OpenResult {
  IoCode code;            // ok() when `handle` is usable
  FileHandle handle = 0;  // meaningful only when code.ok()
};

struct ReadResult {
  IoCode code;            // a failed read: the input ends here
  std::size_t count = 0;  // bytes placed; 0 with code.ok() is the end of the data
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Opens an existing file, not a directory, for reading only.
  virtual OpenResult OpenForReading(std::string_view path) = 0;

  // Opens `path` for writing only, creating it if needed, and empties it if it
  // is a regular file. When `path` names the same file as `reading` (by any
  // name), it fails and leaves that file exactly as it was.
  virtual OpenResult OpenForWriting(std::string_view path, FileHandle reading) = 0;

  // The process's standard input or output. Standard input always opens (a
  // standard input that cannot be read fails at its first read); standard
  // output fails when the process has no usable one.
  virtual OpenResult OpenStandard(StandardStream stream) = 0;

  // Reads at most buffer.size() bytes, retrying interrupted calls. The end of
  // a pipe whose writer has gone is the end of the data.
  virtual ReadResult Read(FileHandle handle, std::span<char> buffer) = 0;

  // Writes all of `bytes`, completing short writes and retrying interrupted
  // calls; a write that takes no bytes counts as a full disk.
  virtual IoCode Write(FileHandle handle, std::span<const char> bytes) = 0;

  // Closes a file opened by OpenForReading or OpenForWriting; never called
  // for a standard stream.
  virtual IoCode Close(FileHandle handle) = 0;

  // Whether the handle is a terminal, whose output is shown line by line.
  virtual bool IsTerminal(FileHandle handle) = 0;

  // The running program file's name, without its directory.
  virtual std::string ProgramFileName() = 0;

  // Shows the error report (UTF-8 text) where the user will see it; a report
  // that cannot be shown is lost.
  virtual void ShowErrorReport(std::string_view report) = 0;
};

// Implemented once per system, beside the Platform it provides.

// The platform of the running process, set up from what main received. On
// first use it makes sure that descriptors 0, 1 and 2 are open, so that no
// file the program opens takes a standard stream's number, and remembers a
// standard stream that was closed as absent.
Platform& SystemPlatform(int argc, char** argv);

// The command-line items after the program's own name.
std::vector<std::string> SystemCommandLineItems(int argc, char** argv);

}  // namespace map2csv

#endif  // MAP2CSV_PLATFORM_H_
