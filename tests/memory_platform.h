// A platform held wholly in memory, for running the converter in-process.
#ifndef MAP2CSV_TESTS_MEMORY_PLATFORM_H_
#define MAP2CSV_TESTS_MEMORY_PLATFORM_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

namespace map2csv::testing {

// Files are byte strings named by paths; several paths may name one file
// (links). Standard input is a byte string, standard output and standard
// error collect what is written. Every write-out is recorded with its size,
// so tests can check how bytes reached a file. Failures are injected by
// wrapping it in a FaultPlatform.
class MemoryPlatform : public Platform {
 public:
  struct File {
    std::string bytes;
    bool directory = false;
    bool terminal = false;
    std::vector<std::size_t> writes;  // the size of each Write call, in order
  };

  // Adds a file (or replaces the one at `path`) and returns it.
  std::shared_ptr<File> AddFile(const std::string& path, std::string bytes);
  // Makes `alias` another name of the file at `path`.
  void Link(const std::string& path, const std::string& alias);
  std::shared_ptr<File> Find(const std::string& path) const;
  bool Exists(const std::string& path) const { return Find(path) != nullptr; }

  std::string standard_input;
  bool standard_input_absent = false;
  File standard_output;
  bool standard_output_absent = false;
  std::string standard_error;
  bool standard_error_absent = false;
  std::string program_name = "map2csv";

  // Each read hands over at most this many bytes.
  std::size_t read_chunk = static_cast<std::size_t>(-1);

  // The number of files still open.
  int open_files() const;

  OpenResult OpenForReading(std::string_view path) override;
  OpenResult OpenForWriting(std::string_view path, FileHandle reading) override;
  OpenResult OpenStandard(StandardStream stream) override;
  ReadResult Read(FileHandle handle, std::span<char> buffer) override;
  IoCode Write(FileHandle handle, std::span<const char> bytes) override;
  IoCode Close(FileHandle handle) override;
  bool IsTerminal(FileHandle handle) override;
  std::string ProgramFileName() override { return program_name; }
  void ShowErrorReport(std::string_view report) override;

 private:
  struct OpenFile {
    std::shared_ptr<File> file;
    std::size_t offset = 0;
    bool open = false;
  };
  static constexpr FileHandle kStandardInput = -100;
  static constexpr FileHandle kStandardOutput = -101;

  OpenFile* Lookup(FileHandle handle);

  std::map<std::string, std::shared_ptr<File>> files_;
  std::vector<OpenFile> open_;
  std::size_t input_offset_ = 0;
};

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_MEMORY_PLATFORM_H_
