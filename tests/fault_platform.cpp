/*
 * Puts a counter in front of six calls of a wrapped platform. Each of these overrides asks Count
 * first: a planned failure is returned at once and the wrapped platform is not reached, otherwise
 * arguments and result pass through unchanged.
 */
#include "fault_platform.h"

namespace map2csv::testing {

IoCode FaultPlatform::Count(Call call) {
  // Counts before comparing, so nth starts at 1. A fault {kWrite, 2, code} lets the first write
  // through, fails the second and lets the third through again.
  const int nth = ++calls_[static_cast<std::size_t>(call)];
  for (const Fault& fault : faults) {
    if (fault.call == call && fault.nth == nth) return fault.code;
  }
  return {};
}

OpenResult FaultPlatform::OpenForReading(std::string_view path) {
  if (const IoCode fault = Count(Call::kOpenForReading); !fault.ok()) return {fault};
  return inner_.OpenForReading(path);
}

OpenResult FaultPlatform::OpenForWriting(std::string_view path, FileHandle reading) {
  if (const IoCode fault = Count(Call::kOpenForWriting); !fault.ok()) return {fault};
  return inner_.OpenForWriting(path, reading);
}

OpenResult FaultPlatform::OpenStandard(StandardStream stream) {
  if (const IoCode fault = Count(Call::kOpenStandard); !fault.ok()) return {fault};
  return inner_.OpenStandard(stream);
}

ReadResult FaultPlatform::Read(FileHandle handle, std::span<char> buffer) {
  if (const IoCode fault = Count(Call::kRead); !fault.ok()) return {fault, 0};
  return inner_.Read(handle, buffer);
}

IoCode FaultPlatform::Write(FileHandle handle, std::span<const char> bytes) {
  if (const IoCode fault = Count(Call::kWrite); !fault.ok()) return fault;
  return inner_.Write(handle, bytes);
}

IoCode FaultPlatform::Close(FileHandle handle) {
  // The wrapped handle stays open after a planned failure.
  if (const IoCode fault = Count(Call::kClose); !fault.ok()) return fault;
  return inner_.Close(handle);
}

}  // namespace map2csv::testing
