#!/bin/sh
# The README says what is true:
#   help     its command-line block is what `tranquo --help` prints;
#   example  its example script plays against the game from a first start to its end.
#   readme_check.sh TRANQUO README WORK_DIR help|example
set -eu
bin=$1; readme=$2; work=$3; mode=$4
rm -rf "$work"
mkdir -p "$work"
# The first fenced block after a heading line.
block() {
  awk -v heading="$1" '
    $0 == heading { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }
  ' "$readme"
}
case "$mode" in
  help)
    block "## Command line" >"$work/readme.txt"
    "$bin" --help >"$work/help.txt"
    [ -s "$work/readme.txt" ] || { echo "no command-line block in the README"; exit 1; }
    diff -u "$work/readme.txt" "$work/help.txt"
    ;;
  example)
    block "## Automation scripts" >"$work/example.txt"
    grep -q '^quit' "$work/example.txt" || { echo "no example script in the README"; exit 1; }
    "$bin" --headless --script "$work/example.txt" --data-dir "$work/save" --screenshots "$work/shots"
    for f in home.png bubble-wrap.png home.json; do
      [ -s "$work/shots/$f" ] || { echo "the example left no $f"; exit 1; }
    done
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
echo "$mode: the README holds"
