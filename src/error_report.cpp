/*
 * Joins the report from fixed text, the program name, the place in hexadecimal and the text from
 * IoCodeText.
 */
#include "error_report.h"

namespace map2csv {

namespace {

std::string EightHexDigits(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  // Fills from the right, lowest four bits first, so 0xABCDEF keeps two leading zeros: 00ABCDEF.
  for (int i = 7; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

}  // namespace

std::string FormatErrorReport(std::string_view program, Place place, IoCode code) {
  std::string report = "EInOutErrorがﾓｼﾞｭｰﾙ ";
  report += program;
  report += " の ";
  report += EightHexDigits(static_cast<std::uint32_t>(place));
  report += " で発生しました。\n";
  const std::string text = IoCodeText(code);
  report += text;
  if (!text.empty() && text.back() != '.') report += '.';
  report += '\n';
  return report;
}

}  // namespace map2csv
