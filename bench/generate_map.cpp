// Writes a synthetic Malvet linker map of about the given size, the same
// bytes for the same seed: a header, the section tables, and a symbol list of
// two-line entries of every kind (functions, global and local data, sizes 1
// to 20, addresses inside and outside the low range), with CR LF line ends.
//
//   generate_map SIZE_IN_BYTES SEED OUTPUT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

std::string Hex(std::uint64_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

std::string Identifier(Random& random) {
  static const char* kWords[] = {"motor", "speed", "can",   "rx",    "tx",     "buf",   "count",
                                 "flag",  "state", "timer", "adc",   "pwm",    "limit", "gain",
                                 "error", "mode",  "table", "index", "sensor", "duty",  "temp"};
  std::string name = random.Below(3) == 0 ? "s_" : "g_";
  const int words = 1 + random.Below(4);
  for (int i = 0; i < words; ++i) {
    if (i > 0) name += '_';
    name += kWords[random.Below(static_cast<int>(std::size(kWords)))];
  }
  if (random.Below(4) == 0) name += std::to_string(random.Below(100));
  return name;
}

std::string Size(Random& random) {
  // Sizes 1, 2 and 4 are the most common, as in real programs.
  static const int kCommon[] = {1, 2, 4};
  const int size = random.Below(10) < 6 ? kCommon[random.Below(3)] : 1 + random.Below(20);
  std::string text = std::to_string(size);
  return text.size() == 1 ? " " + text : text;
}

std::string Detail(const std::string& address, const std::string& size, const char* attribute) {
  return std::string(34, ' ') + address + "        " + size + "   " + attribute + "  0\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: generate_map SIZE_IN_BYTES SEED OUTPUT\n");
    return 2;
  }
  const std::uint64_t target = std::strtoull(argv[1], nullptr, 10);
  Random random(std::strtoull(argv[2], nullptr, 10));
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) return 1;
  std::uint64_t written = 0;
  auto put = [&](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    written += text.size();
  };

  put("Malvet Linkage Editor (V3.01.00)                        22-Dec-2026  10:42:17\r\n\r\n");
  put("*** Options "
      "***\r\n\r\n-input=obj\\*.obj\r\n-output=out\\kestu.abs\r\n-list=out\\kestu.map\r\n");
  put("-show=symbol\r\n\r\n*** Mapping List ***\r\n\r\n");
  put("SECTION                            START      END         SIZE   ALIGN\r\n");
  const char* sections[] = {"P", "C", "D", "B", "R", "B_EXT"};
  for (int i = 0; i < 6; ++i) {
    put(std::string(sections[i]) + "\r\n" + std::string(34, ' ') +
        Hex(0x1000u * static_cast<unsigned>(i + 1), 8) + "   " +
        Hex(0x1000u * static_cast<unsigned>(i + 2) - 1, 8) + "      1000   2\r\n");
  }
  put("\r\n*** Symbol List ***\r\n\r\nSYMBOL                            ADDR     SIZE      "
      "INFO\r\n");
  int file = 0;
  while (written < target) {
    put("\r\nFILE=obj\\unit" + std::to_string(file++) + ".obj\r\n");
    const int entries = 5 + random.Below(30);
    for (int i = 0; i < entries && written < target; ++i) {
      put("  _" + Identifier(random) + "\r\n");
      const int kind = random.Below(100);
      // A third of the data lies outside the low range.
      const std::string low = "000" + Hex(random.Next(), 5);
      const std::string high = Hex(1 + random.Next() % 0xFFF, 3) + Hex(random.Next(), 5);
      const std::string& address = random.Below(3) == 0 ? high : low;
      if (kind < 30) {
        put(Detail(Hex(random.Next() & 0xFFFFF, 8), Hex(random.Next(), 2), "func ,g         * "));
      } else if (kind < 75) {
        put(Detail(address, Size(random), "data ,g         * "));
      } else if (kind < 95) {
        put(Detail(address, Size(random), "data ,l         * "));
      } else {
        put(std::string(34, ' ') + address + "   (no size information)\r\n");
      }
    }
  }
  put("\r\n*** Total Symbols ***\r\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
