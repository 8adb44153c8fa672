#!/bin/sh
# `cmake --install` puts the desktop's files in the standard places, and the validators pass on
# the installed copies: the desktop entry, the icon in every hicolor size (a PNG of that size),
# and the metainfo, whose release is the game's version.
#   desktop_files.sh CMAKE BUILD_DIR TRANQUO WORK_DIR
set -eu
cmake=$1; build=$2; bin=$3; work=$4
rm -rf "$work"
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
share="$work/prefix/share"
entry="$share/applications/com.tranquo.game.desktop"
meta="$share/metainfo/com.tranquo.game.metainfo.xml"
desktop-file-validate "$entry"
appstreamcli validate --no-net --pedantic "$meta"
grep -qx 'Exec=tranquo' "$entry" || { echo "the entry does not start tranquo"; exit 1; }
for n in 16 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${n}x${n}/apps/com.tranquo.game.png"
  [ -s "$png" ] || { echo "no $png"; exit 1; }
  # The PNG header's width and height (big-endian at bytes 16..23).
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$size" = "${n}x${n}" ] || { echo "$png is $size"; exit 1; }
done
version=$("$bin" --version)
case "$version" in
  "tranquo "[0-9]*.[0-9]*.[0-9]*) ;;
  *) echo "--version says '$version'"; exit 1 ;;
esac
grep -q "release version=\"${version#tranquo }\"" "$meta" || { echo "the metainfo's release is not $version"; exit 1; }
echo "desktop files valid; $version"
