// The platform on Linux and other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform.h"

namespace map2csv {

namespace {

// System error numbers become I/O result codes here and nowhere else: the
// kinds of failure that have a text of their own by their meaning, any other
// by its own number.
IoCode CodeFromErrno(int number) {
  switch (number) {
    case 0:
      return {};
    case ENOENT:
      return IoCode::Named(IoCode::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
      return IoCode::Named(IoCode::kBadFileName);
    case EMFILE:
    case ENFILE:
      return IoCode::Named(IoCode::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
      return IoCode::Named(IoCode::kAccessDenied);
    case ENOSPC:
    case EDQUOT:
      return IoCode::Named(IoCode::kDiskFull);
    default:
      return IoCode::OtherSystemError(number);
  }
}

IoCode LastError() { return CodeFromErrno(errno); }

// A path as the system takes it. A path holding a NUL byte cannot be named
// to the system at all, so it is a bad file name rather than a shorter path.
bool ToSystemPath(std::string_view path, std::string& out) {
  if (path.find('\0') != std::string_view::npos) return false;
  out.assign(path);
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

constexpr int kDescriptor[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};

class PosixPlatform final : public Platform {
 public:
  PosixPlatform(int argc, char** argv) : argv0_(argc > 0 && argv[0] != nullptr ? argv[0] : "") {
    // Occupy closed standard descriptors with /dev/null, lowest first, so
    // that each open lands on the number it fills; the stream itself counts
    // as absent all the same.
    for (int fd : kDescriptor) {
      if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
      absent_[fd] = true;
      (void)open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
  }

  OpenResult OpenForReading(std::string_view path) override {
    std::string name;
    if (!ToSystemPath(path, name)) return {IoCode::Named(IoCode::kBadFileName)};
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd == -1) return {LastError()};
    struct stat status;
    IoCode code;
    if (fstat(fd, &status) == -1) {
      code = LastError();
    } else if (S_ISDIR(status.st_mode)) {
      code = CodeFromErrno(EISDIR);
    }
    if (!code.ok()) {
      close(fd);
      return {code};
    }
    return {{}, fd};
  }

  OpenResult OpenForWriting(std::string_view path, FileHandle reading) override {
    std::string name;
    if (!ToSystemPath(path, name)) return {IoCode::Named(IoCode::kBadFileName)};
    // Not O_TRUNC: the file is emptied only once it is known not to be the
    // file being read.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd == -1) return {LastError()};
    struct stat status;
    IoCode code;
    if (fstat(fd, &status) == -1) {
      code = LastError();
    } else {
      struct stat read_status;
      const bool reading_known = fstat(static_cast<int>(reading), &read_status) == 0;
      if (!reading_known && errno != EBADF) {
        // The file being read cannot be told apart from this one, so this
        // one must not be emptied. (EBADF: nothing is being read from a file,
        // as with an absent standard input.)
        code = LastError();
      } else if (reading_known && SameFile(status, read_status)) {
        // What a sharing violation would give: the file is in use.
        code = IoCode::Named(IoCode::kAccessDenied);
      } else if (S_ISREG(status.st_mode) && ftruncate(fd, 0) == -1) {
        code = LastError();
      }
    }
    if (!code.ok()) {
      close(fd);
      return {code};
    }
    return {{}, fd};
  }

  OpenResult OpenStandard(StandardStream stream) override {
    if (stream == StandardStream::kInput) {
      // An absent standard input opens all the same; reading -1 fails with
      // EBADF at the first read.
      return {{}, absent_[STDIN_FILENO] ? -1 : STDIN_FILENO};
    }
    if (absent_[STDOUT_FILENO]) return {CodeFromErrno(EBADF)};
    return {{}, STDOUT_FILENO};
  }

  ReadResult Read(FileHandle handle, std::span<char> buffer) override {
    for (;;) {
      const ssize_t count = read(static_cast<int>(handle), buffer.data(), buffer.size());
      if (count >= 0) return {{}, static_cast<std::size_t>(count)};
      if (errno != EINTR) return {LastError(), 0};
    }
  }

  IoCode Write(FileHandle handle, std::span<const char> bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = write(static_cast<int>(handle), bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      if (count == 0) return IoCode::Named(IoCode::kDiskFull);
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return {};
  }

  IoCode Close(FileHandle handle) override {
    // Never retried: on Linux the descriptor is gone even when close() says
    // EINTR, and a retry could close a descriptor opened meanwhile.
    if (close(static_cast<int>(handle)) == 0 || errno == EINTR) return {};
    return LastError();
  }

  bool IsTerminal(FileHandle handle) override { return isatty(static_cast<int>(handle)) == 1; }

  std::string ProgramFileName() override {
    std::string target(256, '\0');
    for (;;) {
      const ssize_t length = readlink("/proc/self/exe", target.data(), target.size());
      if (length < 0) return BaseName(argv0_);
      if (static_cast<std::size_t>(length) < target.size()) {
        target.resize(static_cast<std::size_t>(length));
        return BaseName(target);
      }
      target.resize(target.size() * 2);
    }
  }

  void ShowErrorReport(std::string_view report) override {
    if (absent_[STDERR_FILENO]) return;
    (void)Write(STDERR_FILENO, {report.data(), report.size()});
  }

 private:
  std::string argv0_;
  bool absent_[3] = {false, false, false};
};

}  // namespace

Platform& SystemPlatform(int argc, char** argv) {
  static PosixPlatform platform(argc, argv);
  return platform;
}

std::vector<std::string> SystemCommandLineItems(int argc, char** argv) {
  std::vector<std::string> items;
  for (int i = 1; i < argc; ++i) items.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return items;
}

}  // namespace map2csv
