// The error report that ends a run after an input/output failure.
#ifndef MAP2CSV_ERROR_REPORT_H_
#define MAP2CSV_ERROR_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "io_code.h"

namespace map2csv {

// Each operation that is followed by an I/O check has a fixed place number,
// shown in the report so that it tells which operation failed. The numbers
// are part of the program's documented interface (README, man page): never
// renumber one.
enum class Place : std::uint32_t {
  kWriteBanner = 0x00401100,
  kWriteVersion = 0x00401110,
  kWriteNoInputFile = 0x00401120,
  kWriteCannotMake = 0x00401130,
  kEndTestBeforeLine = 0x00401200,
  kReadLine = 0x00401210,
  kEndTestAfterHeadLine = 0x00401220,
  kReadDetailLine = 0x00401230,
  kWriteRow = 0x00401240,
  kCloseMap = 0x00401300,
  kCloseCsv = 0x00401310,
};

// The two lines of the report, each ended by LF, in UTF-8:
//   EInOutErrorがﾓｼﾞｭｰﾙ <program> の <place as 8 hex digits> で発生しました。
//   <text of the code>.
// `program` is the program file's name without its directory.
std::string FormatErrorReport(std::string_view program, Place place, IoCode code);

}  // namespace map2csv

#endif  // MAP2CSV_ERROR_REPORT_H_
