// A deliberately plain model of the converter, written from its rules alone
// and sharing no code with it: the fuzzer and the fault sweeps check the
// program against it.
#ifndef MAP2CSV_TESTS_REFERENCE_MODEL_H_
#define MAP2CSV_TESTS_REFERENCE_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace map2csv::testing {

// The report places of the operations that read the map.
inline constexpr std::uint32_t kModelEndTestBeforeLine = 0x00401200;
inline constexpr std::uint32_t kModelReadLine = 0x00401210;
inline constexpr std::uint32_t kModelEndTestAfterHeadLine = 0x00401220;
inline constexpr std::uint32_t kModelReadDetailLine = 0x00401230;

struct ModelRun {
  std::string csv;
  // For each offset of the map, and for its end (offset map.size()): the
  // place of the operation that first needed the byte there (or needed to
  // learn that the data had ended), 0 when no operation ever did.
  std::vector<std::uint32_t> first_need;
  // How many CSV bytes had been produced when first_need was set.
  std::vector<std::size_t> csv_at_first_need;
};

ModelRun RunModel(const std::string& map);

// The offsets at which a reader handed `chunk` bytes per read starts each of
// its reads: one read each time it needs a byte it does not have yet, and a
// last read at the end of the data if it needs to learn of that end.
std::vector<std::size_t> ModelReadOffsets(const ModelRun& run, std::size_t chunk);

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_REFERENCE_MODEL_H_
