// The fewest system calls any converter with a 128-byte CSV buffer can make:
// reads the map in 64 KiB blocks and writes the given number of bytes to the
// output in 128-byte writes, spread over the reading as a converter would.
//
//   floor MAP OUTPUT CSV_BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) return 1;
  struct stat status;
  if (fstat(in, &status) != 0) return 1;
  const std::uint64_t map_bytes = static_cast<std::uint64_t>(status.st_size);
  const std::uint64_t csv_bytes = std::strtoull(argv[3], nullptr, 10);
  static char buffer[64 * 1024];
  static char block[128];
  std::uint64_t read_total = 0;
  std::uint64_t written = 0;
  for (;;) {
    const ssize_t count = read(in, buffer, sizeof buffer);
    if (count < 0) return 1;
    read_total += static_cast<std::uint64_t>(count);
    // Whole blocks due by now; the rest goes out at the end.
    const std::uint64_t due =
        count == 0 ? csv_bytes
                   : (map_bytes == 0 ? 0 : csv_bytes * read_total / map_bytes / 128 * 128);
    while (written < due) {
      const std::uint64_t size = due - written < 128 ? due - written : 128;
      if (write(out, block, size) != static_cast<ssize_t>(size)) return 1;
      written += size;
    }
    if (count == 0) break;
  }
  return close(out) == 0 ? 0 : 1;
}
