// The I/O result code: what the last stream operation left behind.
#ifndef MAP2CSV_IO_CODE_H_
#define MAP2CSV_IO_CODE_H_

#include <string>

namespace map2csv {

// A value type, 0 on success. The numbers 2 to 5 and 101 stand for the kinds
// of system failure that have a text of their own in the error report (file
// not found, bad file name, too many open files, access denied, disk full);
// 100 to 106 are the stream layer's own codes. Any other system failure
// keeps the system's own error number and is shown with the generic text,
// even when that number happens to be one of the named ones (EIO is 5 on
// Linux, yet it is not "access denied"): `generic` records that.
//
// The platform layer is the only place that turns system error numbers into
// an IoCode.
class IoCode {
 public:
  // The stream layer's own codes.
  static constexpr int kReadBeyondEnd = 100;
  static constexpr int kDiskFull = 101;
  static constexpr int kNotOpen = 103;           // flush or write of a stream that is not open
  static constexpr int kCannotOpenOutput = 105;  // no usable standard output
  static constexpr int kNotNumeric = 106;
  // The kinds of system failure that have a text of their own.
  static constexpr int kFileNotFound = 2;
  static constexpr int kBadFileName = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;

  constexpr IoCode() = default;
  // A code of the table: a named system failure kind or a stream code.
  static constexpr IoCode Named(int code) { return IoCode(code, false); }
  // A system error number without a text of its own.
  static constexpr IoCode OtherSystemError(int number) { return IoCode(number, true); }

  constexpr bool ok() const { return number_ == 0; }
  constexpr int number() const { return number_; }
  constexpr bool generic() const { return generic_; }

  friend constexpr bool operator==(const IoCode&, const IoCode&) = default;

 private:
  constexpr IoCode(int number, bool generic) : number_(number), generic_(generic) {}

  int number_ = 0;
  bool generic_ = false;
};

// The second line of the error report, without the full stop: the text for
// the code's meaning, or "I/O ｴﾗｰ (N)". UTF-8.
std::string IoCodeText(IoCode code);

}  // namespace map2csv

#endif  // MAP2CSV_IO_CODE_H_
