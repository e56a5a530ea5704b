#include "Unit1.h"

#include <algorithm>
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
class Conversion final {
 public:
  explicit Conversion(Platform& platform)
      : platform_(platform), map_(platform), csv_(platform), output_(platform) {}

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
  int Convert() {
    for (;;) {
      InputStream::EndTest end = map_.AtEnd();
      if (Failed(end.code, Place::kEndTestBeforeLine)) return kExitFailure;
      if (end.at_end) break;
      if (Failed(map_.ReadLine(line_), Place::kReadLine)) return kExitFailure;
      const std::optional<std::string_view> head_name = HeadLineName(line_.view());
      if (!head_name) continue;
      // The name must outlive the line, which the detail line overwrites.
      std::copy(head_name->begin(), head_name->end(), name_.bytes.begin());
      name_.length = head_name->size();

      end = map_.AtEnd();
      if (Failed(end.code, Place::kEndTestAfterHeadLine)) return kExitFailure;
      if (end.at_end) continue;
      // Consumed whatever it holds: of two head lines in a row, the second
      // is taken as the first one's detail line.
      if (Failed(map_.ReadLine(line_), Place::kReadDetailLine)) return kExitFailure;
      const std::optional<DetailFields> fields = MatchDetailLine(line_.view());
      if (!fields) continue;
      if (Failed(csv_.WriteLine(FormatRow(*fields, name_.view(), row_)), Place::kWriteRow)) {
        return kExitFailure;
      }
    }
    if (Failed(map_.Close(), Place::kCloseMap)) return kExitFailure;
    if (Failed(csv_.Close(), Place::kCloseCsv)) return kExitFailure;
    return kExitSuccess;
  }

  Platform& platform_;
  InputStream map_;
  OutputStream csv_;
  OutputStream output_;  // standard output, for the messages
  Line line_;            // the current line
  Line name_;            // the name of the last head line, at most kMaxNameLength bytes
  RowBuffer row_;
};

}  // namespace

int ConvertMapFile(const Arguments& arguments, Platform& platform) {
  Conversion conversion(platform);
  return conversion.Run(arguments);
}

}  // namespace map2csv
