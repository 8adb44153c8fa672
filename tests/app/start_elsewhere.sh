#!/bin/sh
# The game started away from the source tree reaches the shelf with the catalogue loaded:
#   installed  `cmake --install BUILD --prefix WORK/prefix`, then WORK/prefix/bin/tranquo, which
#              must use the installed data (WORK/prefix/share/tranquo), not the source tree's;
#   copied     the built executable copied to WORK/elsewhere, which uses the data of the source
#              tree it was built from.
#   start_elsewhere.sh CMAKE BUILD_DIR TRANQUO SOURCE_DIR WORK_DIR installed|copied
set -eu
cmake=$1; build=$2; bin=$3; src=$4; work=$5; mode=$6
rm -rf "$work"
mkdir -p "$work"
case "$mode" in
  installed)
    "$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
    run="$work/prefix/bin/tranquo"
    want="$work/prefix/share/tranquo"
    [ -f "$want/Data/MiniGames.json" ] || { echo "the catalogue was not installed"; exit 1; }
    ;;
  copied)
    mkdir -p "$work/elsewhere"
    cp "$bin" "$work/elsewhere/tranquo"
    run="$work/elsewhere/tranquo"
    want="$src/data"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
cat >"$work/shelf.txt" <<'SCRIPT'
# A first start: the consent form over the shelf, then the catalogue's tiles on the shelf.
wait_for SdkConsent/Card/Yes active 30
tap @SdkConsent/Card/Yes
wait_for HomeCanvas/Shelf active 10
wait_for Tile_BubbleWrap active 10
expect Tile_BubbleWrap
quit
SCRIPT
unset TRANQUO_DATA_DIR_ROOT
(cd "$work" && "$run" --headless --no-render --script "$work/shelf.txt" --data-dir "$work/save")
used=$(sed -n 's/.*Game data: //p' "$work/save/tranquo.log" | head -n 1)
if [ "$(realpath "$used")" != "$(realpath "$want")" ]; then
  echo "the game read its data from '$used', not '$want'"
  exit 1
fi
echo "$mode: at the shelf with the catalogue from $used"
