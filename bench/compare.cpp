// Times whole commands the careful way: a warm-up run of each, then several
// rounds in which every command runs once in turn (so that a noisy moment
// of the machine hits all of them alike), and the median of each. Also the
// peak resident memory of each run, from wait4.
//
//   compare ROUNDS MAP_BYTES NAME 'COMMAND' [NAME 'COMMAND' ...]
//
// A COMMAND is words separated by blanks; "> FILE" as its last two words
// sends standard output to FILE (otherwise to /dev/null). MAP_BYTES is used
// for the MB/s column. Prints a table of medians; the first command's median
// is the denominator of the ratio column.
//
// Built statically and kept small: a child's peak memory as the system
// counts it includes what its parent had mapped before the exec, so the
// parent must stay small (the /bin/true line of the table shows this floor).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string name;
  std::vector<std::string> words;
  std::string output = "/dev/null";
  std::vector<double> seconds;
  std::vector<long> peak_kib;
};

Command Parse(const std::string& name, const std::string& text) {
  Command command;
  command.name = name;
  std::istringstream in(text);
  for (std::string word; in >> word;) command.words.push_back(word);
  const std::size_t n = command.words.size();
  if (n >= 2 && command.words[n - 2] == ">") {
    command.output = command.words[n - 1];
    command.words.resize(n - 2);
  }
  return command;
}

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunOnce(Command& command, bool record) {
  std::vector<char*> argv;
  for (std::string& word : command.words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
    std::perror("run");
    std::exit(1);
  }
  const double elapsed = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", command.name.c_str(), status);
    std::exit(1);
  }
  if (record) {
    command.seconds.push_back(elapsed);
    command.peak_kib.push_back(usage.ru_maxrss);
  }
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: compare ROUNDS MAP_BYTES NAME 'COMMAND' ...\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const double map_megabytes = std::strtod(argv[2], nullptr) / 1e6;
  std::vector<Command> commands;
  for (int i = 3; i + 1 < argc; i += 2) commands.push_back(Parse(argv[i], argv[i + 1]));

  for (Command& command : commands) RunOnce(command, false);  // warm-up
  for (int round = 0; round < rounds; ++round) {
    for (Command& command : commands) RunOnce(command, true);
  }

  const double base = Median(commands.front().seconds);
  const std::string versus = "vs " + commands.front().name;
  std::printf("%-10s %12s %10s %14s %12s\n", "command", "median s", "MB/s", versus.c_str(),
              "peak KiB");
  for (const Command& command : commands) {
    const double median = Median(command.seconds);
    std::printf("%-10s %12.4f %10.1f %13.2fx %12ld\n", command.name.c_str(), median,
                map_megabytes / median, median / base, Median(command.peak_kib));
  }
  // The ratios that matter for the converter, where those commands ran.
  auto median_of = [&](const char* name) {
    for (const Command& command : commands) {
      if (command.name == name) return Median(command.seconds);
    }
    return 0.0;
  };
  const char* pairs[][2] = {{"map2csv", "floor"}, {"map2csv", "cat"}, {"awk", "map2csv"}};
  for (const auto& pair : pairs) {
    const double a = median_of(pair[0]);
    const double b = median_of(pair[1]);
    if (a > 0 && b > 0) std::printf("%s/%s = %.2f\n", pair[0], pair[1], a / b);
  }
  return 0;
}
