#include "Unit1.h"

#include <string>

#include "error_report.h"
#include "map_entry.h"
#include "text_stream.h"

namespace map2csv {

namespace {

// One run of the program: its streams and its fixed working storage, which
// live as long as the run. Every stream operation is followed by the I/O
// check; the first failure ends the run at once, leaving the streams as they
// are for the system to release (nothing is closed or written out).
class Conversion final : private ReadHook {
 public:
  explicit Conversion(Platform& platform)
      : platform_(platform), map_(platform), csv_(platform), output_(platform) {
    map_.set_read_hook(this);
  }

  int Run(const Arguments& arguments) {
    if (arguments.first == "-N") return Message(kBanner, Place::kWriteBanner);
    if (arguments.first == "-V") return Message(kVersion, Place::kWriteVersion);
    if (!map_.Open(arguments.first).ok()) {
      return Message(kNoInputFile, Place::kWriteNoInputFile);
    }
    // The CSV is created or emptied only now that the map is open, and never
    // when it is the map itself.
    if (!csv_.Open(arguments.second, map_.handle()).ok()) {
      return Message(std::string(kCannotMake) + arguments.second, Place::kWriteCannotMake);
    }
    return Convert();
  }

 private:
  // The I/O check: true when `code` is a failure, which has then been shown
  // as the error report.
  bool Failed(IoCode code, Place place) {
    if (code.ok()) return false;
    platform_.ShowErrorReport(FormatErrorReport(platform_.ProgramFileName(), place, code));
    return true;
  }

  // Writes one message line on standard output, opened at its first use. A
  // standard output that cannot be opened leaves the stream closed, so the
  // message fails with kNotOpen. The line is written out at once, so that a
  // message that does not arrive is a failure like any other.
  int Message(std::string_view text, Place place) {
    if (!output_.is_open()) (void)output_.Open("", 0);
    IoCode code = output_.WriteLine(text);
    if (code.ok()) code = output_.Flush();
    return Failed(code, place) ? kExitFailure : kExitSuccess;
  }

  // The single pass over the map: each head line and the detail line right
  // after it make an entry; a kept entry becomes a row. Then both streams are
  // closed, the map first.
  //
  // The map stream makes the end-of-input test before each line and hands
  // the lines over one by one; `expecting_detail` is the loop's state: the
  // last line was a head line, so this one is its detail line, consumed
  // whatever it holds (of two head lines in a row, the second is taken as
  // the first one's detail line). A head line as the last line writes
  // nothing.
  int Convert() {
    bool expecting_detail = false;
    bool row_failed = false;
    const InputStream::ScanEnd end =
        map_.Scan([&](std::string_view line, std::string_view previous) {
          if (!expecting_detail) {
            expecting_detail = line.starts_with(kHeadPrefix);
            return true;
          }
          expecting_detail = false;
          row_failed = !TakeDetailLine(line, previous);
          return !row_failed;
        });
    if (row_failed) return kExitFailure;
    // Blocks of rows go out before each read, and what is still held before
    // the map is closed; a failure there is the failure of writing a row.
    if (end.hook_failed && Failed(end.code, Place::kWriteRow)) return kExitFailure;
    // A failed read is reported as the operation the loop was at: the end
    // test or the reading of a line, in one state or the other.
    const Place place =
        end.at_line_start
            ? (expecting_detail ? Place::kEndTestAfterHeadLine : Place::kEndTestBeforeLine)
            : (expecting_detail ? Place::kReadDetailLine : Place::kReadLine);
    if (Failed(end.code, place)) return kExitFailure;
    if (Failed(csv_.WriteOutFullBlocks(), Place::kWriteRow)) return kExitFailure;
    if (Failed(map_.Close(), Place::kCloseMap)) return kExitFailure;
    if (Failed(csv_.Close(), Place::kCloseCsv)) return kExitFailure;
    return kExitSuccess;
  }

  // Rows reach the CSV in bursts of whole blocks, before each read of the
  // map: the file holds the same bytes at every read as if each block had
  // gone out the moment it filled.
  IoCode BeforeRead() override { return csv_.WriteOutFullBlocks(); }

  // Writes the row of a detail line that keeps its entry; false when that
  // failed, and the run ends. Kept out of the line loop, which runs for
  // every line and stays small this way.
  [[gnu::noinline]] bool TakeDetailLine(std::string_view line, std::string_view head_line) {
    const std::optional<DetailFields> fields = MatchDetailLine(line);
    if (!fields) return true;
    const std::string_view name = *HeadLineName(head_line);
    return !Failed(csv_.WriteLine(FormatRow(*fields, name, row_)), Place::kWriteRow);
  }

  Platform& platform_;
  InputStream map_;
  OutputStream csv_;
  OutputStream output_;  // standard output, for the messages
  RowBuffer row_;
};

}  // namespace

int ConvertMapFile(const Arguments& arguments, Platform& platform) {
  Conversion conversion(platform);
  return conversion.Run(arguments);
}

}  // namespace map2csv
