// The platform on Windows: the Win32 file and console services.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform.h"
#include "windows_rules.h"

namespace map2csv {

namespace {

constexpr char kReportTitle[] = "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ";

IoCode LastError() { return CodeFromWindowsError(GetLastError()); }

HANDLE ToHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A path as the system takes it: the bytes typed, in the ANSI code page. A
// NUL byte cannot be passed at all.
bool ToSystemPath(std::string_view path, std::string& out) {
  if (path.find('\0') != std::string_view::npos) return false;
  out.assign(path);
  return true;
}

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string ToAnsi(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), length,
                      nullptr, nullptr);
  return ansi;
}

class WindowsPlatform final : public Platform {
 public:
  OpenResult OpenForReading(std::string_view path) override {
    std::string name;
    if (!ToSystemPath(path, name)) return {IoCode::Named(IoCode::kBadFileName)};
    // Others may read the map while it is open, not write it. A directory
    // does not open this way.
    const HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastError()};
    return {{}, FromHandle(handle)};
  }

  OpenResult OpenForWriting(std::string_view path, FileHandle) override {
    std::string name;
    if (!ToSystemPath(path, name)) return {IoCode::Named(IoCode::kBadFileName)};
    // The map is open for reading and shared for reading only, so opening it
    // again for writing fails on the sharing rule, before anything is
    // emptied.
    const HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {LastError()};
    return {{}, FromHandle(handle)};
  }

  OpenResult OpenStandard(StandardStream stream) override {
    if (stream == StandardStream::kInput) {
      // Opens whatever it is; a handle that cannot be read fails at the
      // first read.
      return {{}, FromHandle(GetStdHandle(STD_INPUT_HANDLE))};
    }
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!Usable(handle) || GetFileType(handle) == FILE_TYPE_UNKNOWN) {
      return {IoCode::Named(IoCode::kCannotOpenOutput)};
    }
    return {{}, FromHandle(handle)};
  }

  ReadResult Read(FileHandle handle, std::span<char> buffer) override {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (ReadFile(ToHandle(handle), buffer.data(), wanted, &count, nullptr)) return {{}, count};
    // A pipe whose writer has gone has simply ended.
    if (GetLastError() == ERROR_BROKEN_PIPE) return {{}, 0};
    return {LastError(), 0};
  }

  IoCode Write(FileHandle handle, std::span<const char> bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      if (!WriteFile(ToHandle(handle), bytes.data(), size, &written, nullptr)) return LastError();
      if (written == 0) return IoCode::Named(IoCode::kDiskFull);
      bytes = bytes.subspan(written);
    }
    return {};
  }

  IoCode Close(FileHandle handle) override {
    return CloseHandle(ToHandle(handle)) ? IoCode{} : LastError();
  }

  bool IsTerminal(FileHandle handle) override {
    return Usable(ToHandle(handle)) && GetFileType(ToHandle(handle)) == FILE_TYPE_CHAR;
  }

  std::string ProgramFileName() override {
    std::string path(MAX_PATH, '\0');
    for (;;) {
      const DWORD length =
          GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return "map2csv.exe";
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  void ShowErrorReport(std::string_view report) override {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    StandardErrorState state;
    state.handle_present = Usable(handle);
    state.console = state.handle_present && GetConsoleMode(handle, &mode) != 0;
    state.known_type = state.handle_present && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    const std::wstring wide = Widen(report);
    switch (ChooseReportChannel(state)) {
      case ReportChannel::kConsole: {
        // The console shows the Japanese correctly whatever its code page.
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        break;
      }
      case ReportChannel::kFileOrPipe: {
        const std::string ansi = ToAnsi(wide);
        (void)Write(FromHandle(handle), {ansi.data(), ansi.size()});
        break;
      }
      case ReportChannel::kMessageBox: {
        // The two lines without the final line end; no owner, stop icon,
        // OK only.
        std::wstring text = wide;
        while (!text.empty() && text.back() == L'\n') text.pop_back();
        MessageBoxW(nullptr, text.c_str(), Widen(kReportTitle).c_str(), MB_OK | MB_ICONSTOP);
        break;
      }
    }
  }
};

}  // namespace

Platform& SystemPlatform(int, char**) {
  static WindowsPlatform platform;
  return platform;
}

std::vector<std::string> SystemCommandLineItems(int, char**) {
  return SplitCommandLine(GetCommandLineA());
}

}  // namespace map2csv
