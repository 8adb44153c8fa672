#!/bin/sh
# A start that cannot work says why in one line and exits with status 1, without hanging:
#   no-display  no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER, and no --headless;
#   dead-display  DISPLAY names an X server that is not there;
#   no-data     TRANQUO_DATA_DIR_ROOT at an empty folder (no catalogue): the line names it;
#   no-font     fontconfig set up with no font folder at all.
#   start_refused.sh TRANQUO WORK_DIR no-display|dead-display|no-data|no-font
set -eu
bin=$1; work=$2; mode=$3
rm -rf "$work"
mkdir -p "$work/save" "$work/empty"
unset TRANQUO_DATA_DIR_ROOT
args="--data-dir $work/save --frames 120"
case "$mode" in
  no-display)
    unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
    want="No display found"
    ;;
  dead-display)
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    export DISPLAY=:9197 XDG_RUNTIME_DIR="$work"
    want="No display found"
    ;;
  no-data)
    export TRANQUO_DATA_DIR_ROOT="$work/empty"
    args="$args --headless"
    want="no game data found"
    ;;
  no-font)
    cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>CACHE</cachedir></fontconfig>
CONF
    sed -i "s|CACHE|$work/fc-cache|" "$work/fonts.conf"
    export FONTCONFIG_FILE="$work/fonts.conf"
    args="$args --headless"
    want="no font found"
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
status=0
# shellcheck disable=SC2086
"$bin" $args >"$work/out.txt" 2>&1 || status=$?
echo "status $status; console:"
cat "$work/out.txt"
[ "$status" -eq 1 ] || { echo "expected status 1"; exit 1; }
[ "$(wc -l <"$work/out.txt")" -eq 1 ] || { echo "expected one line"; exit 1; }
grep -q "$want" "$work/out.txt" || { echo "expected '$want'"; exit 1; }
if [ "$mode" = no-data ]; then
  grep -q "$work/empty" "$work/out.txt" || { echo "the line does not name the folder tried"; exit 1; }
fi
