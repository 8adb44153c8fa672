#!/bin/sh
# Plays tests/scripts/shelf_place.txt on a fresh player, then reads its dumps: coming home from
# the bubble wrap finds the shelf's list where the player left it (slid down, not at its top), and
# the sheet's bottom row stood above the test banner.
#   shelf_place.sh TRANQUO SOURCE_DIR WORK_DIR
set -eu
bin=$1; src=$2; work=$3
rm -rf "$work"
mkdir -p "$work"
"$bin" --headless --script "$src/tests/scripts/shelf_place.txt" --data-dir "$work/save" --screenshots "$work/shots"

# The rectangle [x,y,w,h] of the object at PATH in a dump, as "x y w h".
rect() {
  tr -d ' \n' < "$1" | grep -o "\"path\":\"$2\",\"active\":true,\"rect\":\[[^]]*\]" | head -n 1 |
    sed 's/.*\[\(.*\)\]/\1/' | tr ',' ' '
}
list=HomeCanvas/Shelf/ShelfContent/ShelfList/Viewport
before=$(rect "$work/shots/before.json" "$list/Content")
after=$(rect "$work/shots/after.json" "$list/Content")
view=$(rect "$work/shots/before.json" "$list")
[ -n "$before" ] && [ -n "$view" ] || { echo "no list in before.json"; exit 1; }
if [ "$before" != "$after" ]; then echo "the list moved: before [$before], after [$after]"; exit 1; fi
# Slid down: the content's top stands above the list's top.
echo "$before $view" | awk '{ if ($2 + $4 <= $6 + $8 + 1) { print "the list was at its top"; exit 1 } }'

# The bottom row of the sheet (row 11) above the banner: a bubble reaches 64 pixels from its centre.
banner=$(tr -d ' \n' < "$work/shots/sheet.json" | grep -o '"path":"SdkAdView_[^"]*/View","active":true,"rect":\[[^]]*\]' |
  head -n 1 | sed 's/.*\[\(.*\)\]/\1/' | tr ',' ' ')
[ -n "$banner" ] || { echo "no banner in sheet.json"; exit 1; }
bubbles=$(tr -d ' \n' < "$work/shots/sheet.json" | grep -o '"path":"Sheet/Bubble_11_[0-9]*","active":true,"rect":\[[^]]*\]' |
  sed 's/.*\[\(.*\)\]/\1/' | tr ',' ' ')
[ -n "$bubbles" ] || { echo "no bottom row in sheet.json"; exit 1; }
echo "$bubbles" | awk -v top="$(echo "$banner" | awk '{ print $2 + $4 }')" '
  { n++; y = $2 + $4 / 2; if (y - 64 < top) { print "a bubble of the bottom row reaches under the banner: " y; bad = 1 } }
  END { if (n != 6 || bad) exit 1 }'
echo "same tab and place after the game; the bottom row clear of the banner"
