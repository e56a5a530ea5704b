// Decisions of the Windows platform that need no Windows to be made, so that
// they are tested everywhere.
#ifndef MAP2CSV_WINDOWS_RULES_H_
#define MAP2CSV_WINDOWS_RULES_H_

#include <cstdint>

#include "io_code.h"

namespace map2csv {

// Windows system error numbers as I/O result codes: 2 to 5 keep their
// numbers and texts (file not found, path not found, too many open files,
// access denied), a full disk is the disk-full code, anything else is shown
// with its own number.
inline IoCode CodeFromWindowsError(std::uint32_t error) {
  constexpr std::uint32_t kErrorHandleDiskFull = 39;
  constexpr std::uint32_t kErrorDiskFull = 112;
  if (error == 0) return {};
  if (error >= 2 && error <= 5) return IoCode::Named(static_cast<int>(error));
  if (error == kErrorDiskFull || error == kErrorHandleDiskFull) {
    return IoCode::Named(IoCode::kDiskFull);
  }
  return IoCode::OtherSystemError(static_cast<int>(error));
}

// Where the error report goes: a console gets it through the wide-character
// console API, a file or a pipe gets it in the ANSI code page, and a process
// with no usable standard error shows the message box.
enum class ReportChannel { kConsole, kFileOrPipe, kMessageBox };

struct StandardErrorState {
  bool handle_present = false;  // GetStdHandle gave a handle
  bool console = false;         // GetConsoleMode succeeds on it
  bool known_type = false;      // GetFileType is not FILE_TYPE_UNKNOWN
};

inline ReportChannel ChooseReportChannel(const StandardErrorState& state) {
  if (!state.handle_present) return ReportChannel::kMessageBox;
  if (state.console) return ReportChannel::kConsole;
  return state.known_type ? ReportChannel::kFileOrPipe : ReportChannel::kMessageBox;
}

}  // namespace map2csv

#endif  // MAP2CSV_WINDOWS_RULES_H_
