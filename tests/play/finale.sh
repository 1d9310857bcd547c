#!/usr/bin/env bash
# The last hit of a level as a player meets it, headless from a new save: level 1's
# second stage is ended by a pie that sets off the slow motion, and the player drags
# again while it runs. No pie is thrown during the finale, the finale ends as a hit, the
# finale music plays on to the result screen (the floor's music never comes back), and
# the level is cleared with its reward.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# A failure shows the finale's moments, then the end of each log.
fail() { echo "FAIL: $*"; grep -v '"frame":0,' "$work/finale.jsonl" 2>/dev/null |
           grep -E 'throw_release|slow_motion|"bgm"|pie_hit|stage_|level_cleared' | tail -20
         tail -5 "$work"/*.err 2>/dev/null; exit 1; }
# The runs leave the ads at the game's default; one that hangs fails at the limit.
run_options=(--seed 7)
run_limit=120

agree

# Stage 1 falls to a straight pie; on stage 2 a pie bent to the left (x = -0.23, 83 pixels
# of 720) is seen coming by the slow motion before it lands, and a straight drag follows at
# once with a pie in hand.
cat > "$work/finale.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 90
drag 360 900 360 600 0.3
waitfor stage_start timeout=20
wait 60
drag 360 900 277 600 0.3
waitfor slow_motion_start timeout=10
wait 2
drag 360 900 360 600 0.3
waitfor menu_open menu=Canvas_CoinResult timeout=30
wait 150
quit
SCRIPT
run finale
log="$work/finale.jsonl"
frame_of() { grep -o "\"event\":\"$1\",\"frame\":[0-9]*" "$log" | head -1 | grep -o '[0-9]*$'; }
start=$(frame_of slow_motion_start)
[ -n "$start" ] || fail "no slow motion"
throws_after=$(grep -o '"event":"throw_release","frame":[0-9]*' "$log" | grep -o '[0-9]*$' |
               awk -v s="$start" '$1 >= s' | wc -l)
[ "$throws_after" = 0 ] || fail "$throws_after pie(s) thrown after the finale began (frame $start)"
grep -q '"event":"slow_motion_end".*"hit":true' "$log" || fail "the finale did not end as a hit"
grep -q '"event":"level_cleared","frame":[0-9]*,"level":1' "$log" || fail "level 1 was not cleared"
# The music after the finale's start: the drum roll, then the finale alone.
music=$(grep -o '"event":"bgm","frame":[0-9]*,"id":[0-9]*' "$log" |
        awk -F'[:,]' -v s="$start" '$4 >= s { print $6 }' | tr '\n' ' ')
[ "$music" = "11 10 " ] || fail "the music from the finale on was: $music(drum roll 11, finale 10 expected)"
echo "finale checks pass"
