#!/usr/bin/env bash
# End-to-end tests of the Windows executable under Wine, with the expected
# bytes of the Linux build: conversions, the switches, the messages, the map
# as its own CSV, the filter forms and a full disk.
#
#   wine_end_to_end.sh MAP2CSV_EXE SOURCE_DIR
#
# Wine builds the Windows command line from its own arguments, quoting each
# one that holds a blank or is empty, so the cases below pass arguments the
# way a Windows shell would have quoted them.
set -u
exe="$1"
source_dir="$2"
export WINEDEBUG=-all

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

passed=0
failed=0
check() {  # check NAME ACTUAL_FILE EXPECTED_FILE
  if cmp -s "$2" "$3"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1"
    echo "  expected: $(od -c "$3" | head -5)"
    echo "  actual:   $(od -c "$2" | head -5)"
  fi
}
check_status() {  # check_status NAME ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1: exit status $2, expected $3"
  fi
}
# Wine runs as on a Japanese system: its ANSI code page is then 932.
run() {  # run ARGS... : standard output to out, standard error to err
  LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 wine "$exe" "$@" > out 2> err < /dev/null
  status=$?
}
expect() {  # expect FILE BYTES (printf format)
  printf "$2" > "$1"
}

entry() {  # entry NAME ADDRESS SIZE [ATTRIBUTE]
  printf '  _%s\r\n%34s%s%8s%s   %s\r\n' "$1" "" "$2" "" "$3" "${4:-data ,g         * }"
}
{
  printf 'Malvet Linker\r\n\r\n'
  entry g_speed 000A0B4C " 2"
  entry g_local 000A0B50 " 1" "data ,l         * "
  entry g_flags 00000010 " 1"
} > app.map
cp app.map app.map.orig
expect csv.expected '000A0B4C,g_speed(3),0\r\n00000010,g_flags(1),0\r\n'

# The sample map gives the same bytes as on Linux.
run "$source_dir/examples/sample.map" sample.csv
check_status "sample map" "$status" 0
check "sample map" sample.csv "$source_dir/examples/sample.csv"

# A conversion, with further arguments ignored.
run app.map vars.csv ignored -N
check_status conversion "$status" 0
check "conversion CSV" vars.csv csv.expected
expect empty ''
check "conversion stdout" out empty
check "conversion stderr" err empty

# Switches, exactly as written, with further arguments; nothing is opened.
rm -f new.csv
run -N app.map new.csv
expect banner 'Zobrin Malvet MAP to CSV converter for Kestu Series\r\n'
check_status "-N" "$status" 0
check "-N" out banner
[ -e new.csv ] && { failed=$((failed + 1)); echo "FAILED: -N made a CSV"; }
run -V
expect version 'Ver.1.0\r\n'
check "-V" out version
run -n new.csv
expect no_input 'No input file\r\n'
check "-n is a path" out no_input

# The two open failures.
expect keep 'keep'
cp keep old.csv
run missing.map old.csv
check_status "missing map" "$status" 0
check "missing map" out no_input
check "missing map keeps the CSV" old.csv keep
run app.map 'nodir\x.csv'
expect cannot 'Cannot make nodir\\x.csv\r\n'
check "CSV that cannot be made" out cannot

# The map as its own CSV, by the same name and others (names are not case
# sensitive): refused by the sharing rule, the map unchanged.
for name in app.map 'APP.MAP' '.\app.map'; do
  run app.map "$name"
  printf 'Cannot make %s\r\n' "$name" > cannot_self
  check_status "map as its own CSV ($name)" "$status" 0
  check "map as its own CSV ($name)" out cannot_self
  check "map unchanged ($name)" app.map app.map.orig
done

# Filter forms: no arguments, and an empty first argument that does not count.
LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 wine "$exe" < app.map > out 2> err
check_status "filter" "$?" 0
check "filter" out csv.expected
run "" app.map
check "empty first argument" out csv.expected
printf '' > empty.map
run empty.map empty.csv
check "empty map" empty.csv empty

# A full disk: /dev/full through Wine's Z: drive. It is a character device,
# which Windows counts as a terminal, so the first row is written out at its
# line end and fails there (on Linux the failure comes at the close). The
# report names the program file and goes to standard error in the ANSI code
# page.
run app.map /dev/full
check_status "full disk" "$status" 1
printf 'EInOutErrorがﾓｼﾞｭｰﾙ %s の 00401240 で発生しました。\nﾃﾞｨｽｸがいっぱいです.\n' \
  "$(basename "$exe")" | iconv -f UTF-8 -t CP932 > report.expected
check "full disk report" err report.expected

echo "wine end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
