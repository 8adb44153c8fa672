#!/bin/sh
# The console of an ordinary first start, offline, reads as a person would want: no colour
# markup, no error (being offline is the player's choice), at most MAX_LINES lines; the log file
# still gets every line, each with its time.
#   first_start_console.sh TRANQUO WORK_DIR MAX_LINES
set -eu
bin=$1; work=$2; most=$3
rm -rf "$work"
mkdir -p "$work"
unset TRANQUO_DATA_DIR_ROOT
"$bin" --headless --offline --frames 900 --data-dir "$work/save" --screenshots "$work/shots" >"$work/console.txt" 2>&1
lines=$(wc -l <"$work/console.txt")
echo "console: $lines lines"
cat "$work/console.txt"
[ "$lines" -le "$most" ] || { echo "more than $most lines"; exit 1; }
if grep -n '<color\|</color>\|<b>' "$work/console.txt"; then echo "markup on the console"; exit 1; fi
if grep -n '^\[error\]\|^\[exception\]' "$work/console.txt"; then echo "an error on the console"; exit 1; fi
log="$work/save/tranquo.log"
grep -q 'Game data: ' "$log" || { echo "the log file lacks the start"; exit 1; }
if grep -v '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]\{3\} \[' "$log" | grep -q .; then
  echo "a log line without its time:"; grep -v '^[0-9]\{4\}-' "$log" | head -3; exit 1
fi
# The services' message records keep their text in the log.
grep -q '<color=#0092cc>' "$log" || { echo "the records lost their text"; exit 1; }
