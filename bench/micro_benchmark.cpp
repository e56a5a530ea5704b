// Micro-benchmarks of the hot path over in-memory data: the line reader, the
// entry tests, and the whole conversion on a memory-backed platform.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Unit1.h"
#include "map_entry.h"
#include "map_text.h"
#include "memory_platform.h"
#include "text_stream.h"

namespace {

using map2csv::testing::DetailLine;
using map2csv::testing::Entry;
using map2csv::testing::HeadLine;

// About 4 MB of map lines of the kinds a real map has.
const std::string& Map() {
  static const std::string map = [] {
    std::string text;
    // Of the four entries added per pass only the first becomes a CSV row; the others are a local
    // symbol, a function and an address outside the low range. The running number keeps the names
    // distinct.
    for (int i = 0; text.size() < 4'000'000; ++i) {
      const std::string n = std::to_string(i);
      text += "FILE=obj\\unit" + n + ".obj\r\n";
      text += Entry("g_motor_speed_" + n, "000A0B4C", " 2");
      text += Entry("s_local_" + n, "000A0B50", " 1", "data ,l         * ");
      text += Entry("main_loop_" + n, "00001000", "3c", "func ,g         * ");
      text += Entry("g_ext_buffer_" + n, "001A0000", " 4");
    }
    return text;
  }();
  return map;
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::string& map = Map();
  while (start < map.size() && lines.size() < 100000) {
    // Relies on CR LF after every line: the next line starts two bytes past the CR. Without a CR,
    // find would return npos and the new start would wrap round to 1.
    const std::size_t cr = map.find('\r', start);
    lines.push_back(map.substr(start, cr - start));
    start = cr + 2;
  }
  return lines;
}

void BM_ReadLines(benchmark::State& state) {
  for (auto _ : state) {
    // A stream is read through once, so each iteration needs a new one; copying the map into
    // standard_input is part of the measured time.
    map2csv::testing::MemoryPlatform platform;
    platform.standard_input = Map();
    map2csv::InputStream stream(platform);
    (void)stream.Open("");
    std::size_t lines = 0;
    while (!stream.AtEnd().at_end) {
      benchmark::DoNotOptimize(stream.ReadLine().line.data());
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Map().size()));
}
BENCHMARK(BM_ReadLines);

void BM_EntryTests(benchmark::State& state) {
  // Split before the timed loop, so that only the two tests are measured.
  const std::vector<std::string> lines = Lines();
  for (auto _ : state) {
    int kept = 0;
    for (const std::string& line : lines) {
      // Both tests run on every line here, while the converter tries MatchDetailLine only on the
      // line after a head line.
      if (map2csv::HeadLineName(line)) ++kept;
      if (map2csv::MatchDetailLine(line)) ++kept;
    }
    benchmark::DoNotOptimize(kept);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_EntryTests);

void BM_ConvertInMemory(benchmark::State& state) {
  for (auto _ : state) {
    // A new platform per iteration means out.csv is created each time, never emptied.
    map2csv::testing::MemoryPlatform platform;
    platform.AddFile("app.map", Map());
    benchmark::DoNotOptimize(map2csv::ConvertMapFile({"app.map", "out.csv"}, platform));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Map().size()));
}
BENCHMARK(BM_ConvertInMemory);

}  // namespace

BENCHMARK_MAIN();
