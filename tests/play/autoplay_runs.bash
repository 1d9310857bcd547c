# Sourced by the autoplay play tests: the shared helpers, and runs with limits of their own.
source "$(dirname "${BASH_SOURCE[0]}")/play_common.bash"
# A failure shows the end of the runs' tables and logs.
fail_logs="*.txt *.err"
fail_lines=20
# Each run has limits of its own, so that a hang fails here rather than at the suite's: a
# budget of game time (a level takes well under half a minute of it, however fast the build
# runs; a release build runs through a budget in seconds), and for a frame that never ends
# a limit of real time, above what a sanitizer build takes for three levels.
per_level=120
limit=240
play() {  # play SAVE N NAME
  local budget=$(( $2 * per_level + 60 ))
  timeout "$limit" "$game" --headless --autoplay --levels "$2" --seconds "$budget" --seed 11 --save-dir "$1" \
    --events "$work/$3.jsonl" > "$work/$3.txt" 2> "$work/$3.err"
  local rc=$?
  [ "$rc" = 124 ] && fail "$3 did not end within $limit s"
  [ "$rc" = 0 ] || fail "$3 exited with $rc"
  grep -q '"event":"autoplay_done"' "$work/$3.jsonl" || fail "$3 did not play its $2 level(s) within $budget s of game time"
  grep -q '"event":"autoplay_done".*"stuck":false' "$work/$3.jsonl" || fail "$3 got stuck"
}
# The journey from a new save, four levels (and the bonus level before level 4).
journey() {  # journey SAVE NAME
  timeout "$limit" "$game" --headless --journey --levels 4 --seed 5 --save-dir "$1" --events "$work/$2.jsonl" \
    > "$work/$2.txt" 2> "$work/$2.err" || fail "$2 exited with $?"
}
