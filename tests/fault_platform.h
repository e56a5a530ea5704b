// A platform that wraps another and makes chosen calls fail.
#ifndef MAP2CSV_TESTS_FAULT_PLATFORM_H_
#define MAP2CSV_TESTS_FAULT_PLATFORM_H_

#include <array>
#include <vector>

#include "platform.h"

namespace map2csv::testing {

// Every call is passed on to the wrapped platform and counted by kind, except
// a call chosen to fail: it returns the planned failure and does nothing.
class FaultPlatform final : public Platform {
 public:
  enum class Call { kOpenForReading, kOpenForWriting, kOpenStandard, kRead, kWrite, kClose };
  static constexpr std::size_t kCallKinds = 6;

  // Makes the nth call (from 1) of a kind fail with `code`.
  struct Fault {
    Call call;
    int nth;
    IoCode code;
  };

  explicit FaultPlatform(Platform& inner) : inner_(inner) {}

  std::vector<Fault> faults;

  // The calls of a kind made so far, the failed one included.
  int calls(Call call) const { return calls_[static_cast<std::size_t>(call)]; }

  OpenResult OpenForReading(std::string_view path) override;
  OpenResult OpenForWriting(std::string_view path, FileHandle reading) override;
  OpenResult OpenStandard(StandardStream stream) override;
  ReadResult Read(FileHandle handle, std::span<char> buffer) override;
  IoCode Write(FileHandle handle, std::span<const char> bytes) override;
  IoCode Close(FileHandle handle) override;
  bool IsTerminal(FileHandle handle) override { return inner_.IsTerminal(handle); }
  std::string ProgramFileName() override { return inner_.ProgramFileName(); }
  void ShowErrorReport(std::string_view report) override { inner_.ShowErrorReport(report); }

 private:
  // Counts a call and returns the failure planned for it, if any.
  IoCode Count(Call call);

  Platform& inner_;
  std::array<int, kCallKinds> calls_ = {};
};

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_FAULT_PLATFORM_H_
