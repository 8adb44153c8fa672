#!/bin/sh
# Plays tests/scripts/rewarded_unlock.txt on a fresh player and checks the saved profile: with
# the reward earned the locked game (Gun Simulator, id 51) is unlocked, with the reward withheld
# by the test ad network it stays locked.
#   rewarded_unlock.sh TRANQUO SOURCE_DIR WORK_DIR earned|withheld
set -eu
bin=$1; src=$2; work=$3; mode=$4
rm -rf "$work"
mkdir -p "$work"
cp -r "$src/data" "$work/data-root"
if [ "$mode" = withheld ]; then
  sed -i 's/"withholdReward": false/"withholdReward": true/' "$work/data-root/config/ads.json"
fi
TRANQUO_DATA_DIR_ROOT="$work/data-root" "$bin" --headless --script "$src/tests/scripts/rewarded_unlock.txt" \
  --data-dir "$work/save" --screenshots "$work/shots"
profile=$(sqlite3 "$work/save/settings.db" "select value from settings where key='PREF_USER_DATA'")
case "$profile" in
  *'"premiumGameUnlockProgressList":[{"id":51}]'*) unlocked=1 ;;
  *) unlocked=0 ;;
esac
if [ "$mode" = earned ] && [ "$unlocked" = 1 ]; then echo "unlocked and saved"; exit 0; fi
if [ "$mode" = withheld ] && [ "$unlocked" = 0 ]; then echo "still locked: the reward was withheld"; exit 0; fi
echo "unexpected: mode $mode, unlocked $unlocked"
exit 1
