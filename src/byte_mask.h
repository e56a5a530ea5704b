// Marking the line ends of a block, 64 bytes at a time.
#ifndef MAP2CSV_BYTE_MASK_H_
#define MAP2CSV_BYTE_MASK_H_

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace map2csv {

// The CRs among the 64 bytes at `bytes` (bit i set when bytes[i] is a CR),
// and whether any of them is a Ctrl-Z, in one pass. With SSE2 (every x86-64
// processor) it takes a few instructions per 16 bytes; elsewhere a plain
// loop.
struct ByteMasks {
  std::uint64_t carriage_returns;
  bool any_ctrl_z;
};

#if defined(__SSE2__)
inline ByteMasks ScanBlock64(const char* bytes) {
  const __m128i cr = _mm_set1_epi8('\x0D');
  const __m128i ctrl_z = _mm_set1_epi8('\x1A');
  std::uint64_t mask = 0;
  __m128i any_ctrl_z = _mm_setzero_si128();
  for (int part = 0; part < 4; ++part) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * part);
    any_ctrl_z = _mm_or_si128(any_ctrl_z, _mm_cmpeq_epi8(chunk, ctrl_z));
  }
  return {mask, _mm_movemask_epi8(any_ctrl_z) != 0};
}
#else
inline ByteMasks ScanBlock64(const char* bytes) {
  ByteMasks masks{0, false};
  for (int i = 0; i < 64; ++i) {
    masks.carriage_returns |= static_cast<std::uint64_t>(bytes[i] == '\x0D') << i;
    masks.any_ctrl_z |= bytes[i] == '\x1A';
  }
  return masks;
}
#endif

}  // namespace map2csv

#endif  // MAP2CSV_BYTE_MASK_H_
