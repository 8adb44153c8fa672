#!/bin/sh
# One short script played twice from a first start: drawing only the frames that are read, then
# drawing every frame. The screenshots and dumps must be the same bytes.
# Usage: draw_on_demand.sh TRANQUO SCRIPT WORK_DIR
set -u
exe=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
for mode in read every; do
  flag=""
  [ "$mode" = every ] && flag=--draw-every-frame
  if ! "$exe" --headless $flag --script "$script" --data-dir "$work/$mode-data" --screenshots "$work/$mode"; then
    echo "FAIL: the run drawing $mode frame(s) did not finish"
    exit 1
  fi
  (cd "$work/$mode" && find . -type f | sort) >"$work/$mode.files"
done
if ! cmp -s "$work/read.files" "$work/every.files"; then
  echo "FAIL: the two runs wrote different files:"
  diff "$work/read.files" "$work/every.files"
  exit 1
fi
if ! grep -q '\.png$' "$work/read.files" || ! grep -q '\.json$' "$work/read.files"; then
  echo "FAIL: the script wrote no screenshot or no dump"
  exit 1
fi
status=0
while read -r f; do
  if ! cmp -s "$work/read/$f" "$work/every/$f"; then
    echo "FAIL: $f differs between the two runs"
    status=1
  fi
done <"$work/read.files"
[ $status -eq 0 ] && echo "same bytes: $(wc -l <"$work/read.files") files"
exit $status
