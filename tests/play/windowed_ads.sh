#!/usr/bin/env bash
# Windowed under Xvfb with watched ads: the showcase puts up both banners, a
# rewarded video (mid-countdown and at its end, then closed for its reward) and
# an interstitial, and each screenshot shows the simulator's drawing.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="log.txt"
more() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)" "$1" "$2"; }

cat > "$work/run.txt" << SCRIPT
wait 10
tap AdShowcase/Buttons/Button_Small
wait 10
screenshot $work/small.png
tap AdShowcase/Buttons/Button_Large
wait 10
screenshot $work/large.png
tap AdShowcase/Buttons/Button_Remove
wait 3
tap AdShowcase/Buttons/Button_Rewarded
waitfor ad_show kind=rewarded timeout=5
wait 6s
screenshot $work/rewarded_mid.png
waitfor ad_card kind=rewarded state=closable timeout=60
wait 0.5s
screenshot $work/rewarded_end.png
tap AdCard/Button_Close
waitfor ad_close kind=rewarded timeout=5
tap AdShowcase/Buttons/Button_Interstitial
waitfor ad_show kind=interstitial timeout=5
wait 1s
screenshot $work/interstitial.png
waitfor ad_card kind=interstitial state=closable timeout=60
wait 5
tap AdCard/Button_Close
waitfor ad_close kind=interstitial timeout=5
quit
SCRIPT

timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" "$game" --ads-showcase --ads watch --save-dir "$work/save" \
  --events "$work/events.jsonl" --script "$work/run.txt" 2> "$work/log.txt" || fail "windowed run exited with $?"
grep -q '"event":"ad_close","[^}]*"kind":"rewarded","show":1,"rewarded":true' "$work/events.jsonl" ||
    fail "the watched video earned no reward"
grep -q '"kind":"interstitial","show":2' "$work/events.jsonl" || fail "no interstitial"

# The small banner is a white strip along the bottom; the rectangle a dark panel in the middle.
more "$(share "$work/small.png" FFFFFF 0 0.93 1 1)" 0.4 || fail "no small banner at the bottom"
more "$(share "$work/large.png" 1C1630 0.2 0.4 0.8 0.6)" 0.3 || fail "no large banner in the middle"
more "$(share "$work/small.png" 1C1630 0.2 0.4 0.8 0.6)" 0.05 && fail "the small banner shows the rectangle too"
# The card covers the whole screen in its night colour, with the sun of its product.
for shot in rewarded_mid rewarded_end interstitial; do
    more "$(share "$work/$shot.png" 1C1630)" 0.3 || fail "$shot: no advertisement card"
    more "$(share "$work/$shot.png" FFD34E 0.2 0.2 0.8 0.5)" 0.2 || fail "$shot: the product is not drawn"
done
# The close button (white, top right) is there only at the end of the video.
more "$(share "$work/rewarded_mid.png" FFFFFF 0.84 0.06 0.94 0.12)" 0.3 && fail "close button before the end"
more "$(share "$work/rewarded_end.png" FFFFFF 0.84 0.06 0.94 0.12)" 0.3 || fail "no close button at the end"
echo "windowed ads look right"
