#!/usr/bin/env bash
# Windowed under Xvfb: the game is closed at many moments of its start-up (every
# few frames from the first one to the main part) and each time ends cleanly.
# Windowed runs load on the worker thread, so these closes also land while
# packages and sounds are still loading.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="log.txt"
fail_lines=30

# The policy agreed once, so runs go on to the main part.
printf 'waitfor menu_open menu=Canvas_Policy timeout=30\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor part_enter part=Main timeout=30\nquit\n' \
  > "$work/agree.txt"
"$game" --headless --frames 3000 --save-dir "$work/agreed" --script "$work/agree.txt" 2> "$work/log.txt" ||
  fail "agreeing to the policy failed"

# Every run on one display, in a small window: a run to the main part finds its
# frame, then one run is closed after each few frames up to it. Windowed runs
# mostly wait for their frames, so three run side by side, each with its own save
# copy and log.
cat > "$work/closes.sh" <<'RUNS'
set -uo pipefail
game="$1" work="$2"
# The sanitizer's report from its first line, or else the end of the log.
fail() {
  local log="$1"; shift
  echo "FAIL: $*"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$log" 2> /dev/null; then
    sed -n '/ERROR: AddressSanitizer\|runtime error:/,+40p' "$log"
  else tail -30 "$log" 2> /dev/null; fi
  exit 1
}
# close_after FRAMES: one run closed after that many frames; its log is $work/close-FRAMES.txt.
close_after() {
  local frames="$1" log="$work/close-$1.txt"
  cp -r "$work/agreed" "$work/save-$frames"
  timeout 120 "$game" --window 144x256 --frames "$frames" --save-dir "$work/save-$frames" 2> "$log" ||
    fail "$log" "closed after $frames frames, the game exited with $?"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$log"; then
    fail "$log" "closed after $frames frames, the sanitizer reported"
  fi
}
printf 'waitfor part_enter part=Main timeout=30\nquit\n' > "$work/to_main.txt"
timeout 120 "$game" --window 144x256 --script "$work/to_main.txt" --save-dir "$work/agreed" --events "$work/full.jsonl" \
  2> "$work/full.txt" ||
  fail "$work/full.txt" "a full windowed run exited with $?"
main=$(grep -m1 '"event":"part_enter".*"part":"Main"' "$work/full.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
[ -n "$main" ] || fail "$work/full.txt" "the windowed run did not reach the main part"
step=$(( main / 12 > 1 ? main / 12 : 1 ))
pids=()
for frames in $(seq 1 "$step" $((main + step))); do
  close_after "$frames" &
  pids+=($!)
  if [ ${#pids[@]} -ge 3 ]; then wait "${pids[0]}" || exit 1; pids=("${pids[@]:1}"); fi
done
for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
echo "closed cleanly at every moment of the start-up (main part at frame $main, every $step frames)"
RUNS
timeout 600 xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/closes.sh" "$game" "$work"
