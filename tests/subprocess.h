// Running the built program as a child process, for end-to-end tests.
#ifndef MAP2CSV_TESTS_SUBPROCESS_H_
#define MAP2CSV_TESTS_SUBPROCESS_H_

#include <array>
#include <string>
#include <vector>

namespace map2csv::testing {

// A directory of its own for a test, removed with everything in it.
class TempDir final {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The standard descriptors a child gets: each is an open descriptor of the
// parent to hand over, or kNoDescriptor to start the child with it closed.
inline constexpr int kNoDescriptor = -1;

struct SpawnOptions {
  std::string program;            // path of the program file
  std::vector<std::string> args;  // after the program's own name
  std::string cwd;                // empty: the parent's
  std::array<int, 3> fds = {kNoDescriptor, kNoDescriptor, kNoDescriptor};
  bool ignore_sigpipe = false;           // start with SIGPIPE ignored
  long file_size_limit = -1;             // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
  std::vector<std::string> environment;  // NAME=value settings added
};

// Starts the child and returns its process id.
int Spawn(const SpawnOptions& options);

struct Exit {
  int status = -1;  // the exit status, or -1 when ended by a signal
  int signal = 0;   // the signal that ended it
};
Exit Wait(int pid);

// A finished run with its standard output and error collected.
struct Outcome {
  Exit exit;
  std::string out;
  std::string err;
};

enum class Stdin { kNull, kBytes, kClosed };
enum class Stdout { kCapture, kClosed, kDevFull };

struct RunOptions {
  std::vector<std::string> args;
  std::string cwd;
  Stdin in = Stdin::kNull;
  std::string input;  // with Stdin::kBytes
  Stdout out = Stdout::kCapture;
  bool close_err = false;
  bool ignore_sigpipe = false;
  long file_size_limit = -1;
  std::vector<std::string> environment;
  std::string program;  // empty: the built map2csv
};

// Runs the program to its end; standard input comes from a file, standard
// output and error go to files that are read back.
Outcome RunProgram(const RunOptions& options);

// The path of the built map2csv.
std::string ProgramPath();

// Waits until `fd` has something to read or `milliseconds` have passed.
bool Readable(int fd, int milliseconds);
// Reads from `fd` until `count` bytes have come or nothing has come for
// `milliseconds`.
std::string ReadUpTo(int fd, std::size_t count, int milliseconds);

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_SUBPROCESS_H_
