/*
 * Runs a program as a child process on files in a scratch directory and collects how it ended and
 * what it wrote. A full run writes the input file, opens the descriptors, forks and execs, closes
 * the parent's copies, waits, and only then reads the output files back. Because output goes to
 * files, not pipes, a child that writes a lot cannot block on a reader that is still waiting for
 * it.
 */
#include "subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace map2csv::testing {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/map2csv-test-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A marker instead of an empty string lets a test tell a missing file from an empty one.
  if (!in) return "<no file>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string ProgramPath() { return MAP2CSV_BINARY; }

int Spawn(const SpawnOptions& options) {
  std::vector<std::string> strings = {options.program};
  strings.insert(strings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // The pointers go into the strings' own buffers, so the vector must be complete before this loop
  // and stay alive until execv.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == -1) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;

  // The child: move the descriptors it is to have out of the way first, so
  // that placing one cannot overwrite another.
  std::array<int, 3> moved;
  // Copies start at descriptor 10, clear of the targets 0 to 2, and vanish at exec. dup2 does not
  // pass the close-on-exec flag on, so 0 to 2 stay open in the new program.
  for (std::size_t i = 0; i < 3; ++i) {
    moved[i] = options.fds[i] == kNoDescriptor ? kNoDescriptor
                                               : fcntl(options.fds[i], F_DUPFD_CLOEXEC, 10);
  }
  for (int fd = 0; fd < 3; ++fd) {
    const int from = moved[static_cast<std::size_t>(fd)];
    if (from == kNoDescriptor) {
      close(fd);
    } else {
      dup2(from, fd);
    }
  }
  // An ignored signal stays ignored across exec, so the default is set explicitly too; otherwise
  // the parent's own setting would leak into the child.
  signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
  if (options.file_size_limit >= 0) {
    const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                          static_cast<rlim_t>(options.file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    // With the signal ignored, a write past the limit fails with EFBIG instead of killing the
    // child.
    signal(SIGXFSZ, SIG_IGN);
  }
  for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
  execv(options.program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // parent.
  _exit(127);
}

Exit Wait(int pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) == -1) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  Exit exit;
  if (WIFEXITED(raw)) exit.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) exit.signal = WTERMSIG(raw);
  return exit;
}

Outcome RunProgram(const RunOptions& options) {
  TempDir scratch;
  const std::string in_path = scratch / "stdin";
  const std::string out_path = scratch / "stdout";
  const std::string err_path = scratch / "stderr";
  WriteFile(in_path, options.in == Stdin::kBytes ? options.input : "");

  SpawnOptions spawn;
  spawn.program = options.program.empty() ? ProgramPath() : options.program;
  spawn.args = options.args;
  spawn.cwd = options.cwd;
  spawn.ignore_sigpipe = options.ignore_sigpipe;
  spawn.file_size_limit = options.file_size_limit;
  spawn.environment = options.environment;
  const int in = options.in == Stdin::kClosed ? kNoDescriptor
                 : options.in == Stdin::kNull ? open("/dev/null", O_RDONLY | O_CLOEXEC)
                                              : open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = options.out == Stdout::kClosed ? kNoDescriptor
                  : options.out == Stdout::kDevFull
                      ? open("/dev/full", O_WRONLY | O_CLOEXEC)
                      : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = options.close_err
                      ? kNoDescriptor
                      : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  spawn.fds = {in, out, err};
  const int pid = Spawn(spawn);
  // The child has its own copies by now; Spawn leaves closing these to its caller.
  for (int fd : spawn.fds) {
    if (fd != kNoDescriptor) close(fd);
  }
  Outcome outcome;
  outcome.exit = Wait(pid);
  if (options.out == Stdout::kCapture) outcome.out = ReadFile(out_path);
  if (!options.close_err) outcome.err = ReadFile(err_path);
  return outcome;
}

bool Readable(int fd, int milliseconds) {
  pollfd poll_fd = {fd, POLLIN, 0};
  int ready;
  // An interrupted poll starts again with the full timeout. End of file also counts as ready,
  // since a read would not block.
  do {
    ready = poll(&poll_fd, 1, milliseconds);
  } while (ready == -1 && errno == EINTR);
  return ready == 1;
}

// The timeout applies to each wait, not to the whole call. A count of 5000 asks for at most 4096
// bytes, then for no more than what is left, so nothing beyond count is consumed.
std::string ReadUpTo(int fd, std::size_t count, int milliseconds) {
  std::string bytes;
  while (bytes.size() < count && Readable(fd, milliseconds)) {
    char chunk[4096];
    const ssize_t got = read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace map2csv::testing
