# The converter as an awk program, as a user might write it instead:
#   mawk -f map2csv.awk MAP > CSV
# Lines end at CR LF; a head line ("  _name") is followed by its detail line.
BEGIN {
  RS = "\r\n"
  ORS = "\r\n"
  blanks = sprintf("%34s", "")
  code[" 1"] = 1; code[" 2"] = 3; code[" 4"] = 6
}
head {
  head = 0
  if (substr($0, 1, 34) == blanks && substr($0, 56, 18) == "data ,g         * ") {
    size = substr($0, 51, 2)
    address = substr($0, 35, 8)
    if ((size in code) && substr(address, 1, 3) == "000") print address "," name "(" code[size] "),0"
  }
  next
}
substr($0, 1, 3) == "  _" { name = substr($0, 4); head = 1 }
