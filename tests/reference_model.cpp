/*
 * Works out from the map text alone which CSV a run should give and which place in the converter
 * first needs each byte. Run alternates end tests and line reads; both go through Need, which
 * records the place and the CSV length only the first time an offset is looked at.
 * ModelReadOffsets turns these marks into the offsets at which reads start.
 */
#include "reference_model.h"

namespace map2csv::testing {

namespace {

class Model {
 public:
  explicit Model(const std::string& map) : map_(map) {
    // One slot more than there are bytes, for the end of the data; 0 means not needed.
    run_.first_need.assign(map.size() + 1, 0);
    run_.csv_at_first_need.assign(map.size() + 1, 0);
  }

  ModelRun Run() {
    for (;;) {
      if (AtEnd(kModelEndTestBeforeLine)) break;
      const std::string head = ReadLine(kModelReadLine);
      if (head.substr(0, 3) != "  _") continue;
      const std::string name = head.substr(3);
      if (AtEnd(kModelEndTestAfterHeadLine)) continue;
      const std::string detail = ReadLine(kModelReadDetailLine);
      if (detail.size() < 73) continue;
      if (detail.substr(0, 34) != std::string(34, ' ')) continue;
      if (detail.substr(55, 18) != "data ,g         * ") continue;
      const std::string size = detail.substr(50, 2);
      std::string code;
      if (size == " 1") code = "1";
      if (size == " 2") code = "3";
      if (size == " 4") code = "6";
      if (code.empty()) continue;
      const std::string address = detail.substr(34, 8);
      if (address.substr(0, 3) != "000") continue;
      run_.csv += address + "," + name + "(" + code + "),0\r\n";
    }
    return run_;
  }

 private:
  void Need(std::uint32_t place) {
    if (run_.first_need[pos_] == 0) {
      run_.first_need[pos_] = place;
      run_.csv_at_first_need[pos_] = run_.csv.size();
    }
  }

  bool AtEnd(std::uint32_t place) {
    Need(place);
    return pos_ == map_.size() || map_[pos_] == '\x1a';
  }

  std::string ReadLine(std::uint32_t place) {
    std::string line;
    for (;;) {
      Need(place);
      if (pos_ == map_.size() || map_[pos_] == '\r' || map_[pos_] == '\x1a') break;
      // Characters past the 255th are dropped but still consumed.
      if (line.size() < 255) line += map_[pos_];
      ++pos_;
    }
    if (pos_ < map_.size() && map_[pos_] == '\r') {
      ++pos_;
      Need(place);
      if (pos_ < map_.size() && map_[pos_] == '\n') ++pos_;
    }
    return line;
  }

  const std::string& map_;
  std::size_t pos_ = 0;
  ModelRun run_;
};

}  // namespace

ModelRun RunModel(const std::string& map) { return Model(map).Run(); }

std::vector<std::size_t> ModelReadOffsets(const ModelRun& run, std::size_t chunk) {
  const std::size_t size = run.first_need.size() - 1;
  std::vector<std::size_t> offsets;
  // For 6 bytes and chunks of 4 the reads start at 0 and 4; the one at 6 finds the end. Chunks
  // that are not needed are left out.
  for (std::size_t offset = 0; offset < size; offset += chunk) {
    if (run.first_need[offset] != 0) offsets.push_back(offset);
  }
  if (run.first_need[size] != 0) offsets.push_back(size);
  return offsets;
}

}  // namespace map2csv::testing
