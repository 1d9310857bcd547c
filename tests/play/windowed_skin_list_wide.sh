#!/usr/bin/env bash
# Windowed under Xvfb, wider than tall: the skin list's models show only on the cards inside
# the list, at rest and while a page turns. The pages beside the current one would stand in
# the open beside the panel; the locked models are dark silhouettes, easy to find there.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="*.err"
more() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)" "$1" "$2"; }

agree
cat > "$work/list.txt" <<SCRIPT
waitfor title_ready timeout=60
tap Canvas_Title/Root/Skin
waitfor menu_open menu=Canvas_SkinList timeout=20
wait 40
screenshot $work/rest.png
drag 900 700 500 700 0.4
wait 2
screenshot $work/turning.png
waitfor skin_page page=1 timeout=10
wait 60
screenshot $work/next.png
quit
SCRIPT
timeout 120 xvfb-run -a -s "-screen 0 1440x1280x24" "$game" --window 1440x1280 --ads instant --save-dir "$save" \
  --events "$work/list.jsonl" --script "$work/list.txt" 2> "$work/list.err" || fail "windowed run exited with $?"
for shot in rest turning next; do
    [ -s "$work/$shot.png" ] || fail "no $shot screenshot"
    # The panel spans the middle half of the width; its cards the rows from 0.45 to 0.8.
    for side in "0 0.45 0.24 0.8" "0.76 0.45 1 0.8"; do
        # shellcheck disable=SC2086
        dark=$(share "$work/$shot.png" 101010 $side)
        more "$dark" 0.002 && fail "$shot: models beside the list ($dark of the strip $side is their dark)"
    done
    more "$(share "$work/$shot.png" 101010 0.28 0.45 0.72 0.8)" 0.01 || fail "$shot: no model on the list's cards"
done
echo "the wide window shows the skin models on the list only"
