// Fuzz target: arbitrary bytes as a map, through the real streams and
// conversion on a memory-backed platform. For every input the CSV must equal
// the reference model's, whatever the size of the pieces the input arrives
// in, and the run must succeed without a message or a report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Unit1.h"
#include "memory_platform.h"
#include "reference_model.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t chunk) {
  std::fprintf(stderr, "map2csv fuzzer: %s (read chunk %zu)\n", what, chunk);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string map(reinterpret_cast<const char*>(data), size);
  const std::string expected = map2csv::testing::RunModel(map).csv;
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 128u, 65536u}) {
    map2csv::testing::MemoryPlatform platform;
    platform.read_chunk = chunk;
    // Half of the runs read a file, half standard input; both are the same
    // stream underneath, but open differently.
    std::string first;
    if (chunk % 2 == 0) {
      platform.AddFile("app.map", map);
      first = "app.map";
    } else {
      platform.standard_input = map;
    }
    if (map2csv::ConvertMapFile({first, "out.csv"}, platform) != map2csv::kExitSuccess) {
      Fail("the conversion failed", chunk);
    }
    if (platform.Find("out.csv")->bytes != expected) Fail("the CSV differs from the model", chunk);
    if (!platform.standard_output.bytes.empty()) Fail("something was written to stdout", chunk);
    if (!platform.standard_error.empty()) Fail("something was written to stderr", chunk);
    if (platform.open_files() != 0) Fail("a file was left open", chunk);
  }
  return 0;
}
