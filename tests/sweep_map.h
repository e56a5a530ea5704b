// A map for the fault sweeps: every kind of line, many reads, many blocks.
#ifndef MAP2CSV_TESTS_SWEEP_MAP_H_
#define MAP2CSV_TESTS_SWEEP_MAP_H_

#include <string>

#include "map_text.h"

namespace map2csv::testing {

// About 9 KB of map whose CSV fills some 20 blocks of 128 bytes: kept
// entries of every size, rejected ones of every kind, lines longer than 255
// bytes, lone CRs and LFs, two head lines in a row, and a Ctrl-Z followed by
// entries that must never be read.
inline std::string SweepMap() {
  std::string map = "Malvet Linkage Editor\r\n\r\n*** Symbol List ***\r\n";
  const char* sizes[] = {" 1", " 2", " 4"};
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    const std::string address = "000A" + std::string(4 - n.size(), '0') + n;
    switch (i % 6) {
      case 0:
        map += Entry("g_value_" + n, address, sizes[i % 3]);
        break;
      case 1:
        map += Entry("g_" + std::string(static_cast<std::size_t>(i) * 4, 'n') + n, address,
                     sizes[(i + 1) % 3]);
        break;
      case 2:  // rejected: local, size 8, address outside the low range
        map += Entry("s_local_" + n, address, " 2", "data ,l         * ");
        map += Entry("g_wide_" + n, address, " 8");
        map += Entry("ext_" + n, "001" + address.substr(3), " 4");
        break;
      case 3:  // lone CR line ends, and a line longer than 255 bytes
        map += HeadLine("g_cr_" + n) + "\r" + DetailLine(address, " 4") + "\r";
        map += "  " + std::string(300, '-') + "\r\n";
        break;
      case 4:  // two head lines in a row lose the second entry
        map += HeadLine("g_lost_head_" + n) + "\r\n" + Entry("g_lost_" + n, address, " 1");
        break;
      default:  // an LF-only stretch is one line, and a 300-byte name is cut
        map += "FILE=obj\\unit" + n + ".obj\nSECTION=B\n\r\n";
        map += Entry(std::string(300, 'x') + n, address, " 2");
        break;
    }
  }
  map += "\x1a";
  map += Entry("g_after_ctrl_z", "00000001", " 1");
  return map;
}

}  // namespace map2csv::testing

#endif  // MAP2CSV_TESTS_SWEEP_MAP_H_
