#!/usr/bin/env bash
# Windowed under Xvfb: the game is closed at many moments of its start-up (every
# few frames from the first one to the main part) and each time ends cleanly.
# Windowed runs load on the worker thread, so these closes also land while
# packages and sounds are still loading.
set -uo pipefail
game="$1"
if ! command -v xvfb-run > /dev/null; then echo "skipped: xvfb-run is not installed"; exit 0; fi
# System X11, D-Bus and GL driver libraries keep allocations at exit; the headless runs check leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The policy agreed once, so runs go on to the main part.
printf 'waitfor menu_open menu=Canvas_Policy timeout=30\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor part_enter part=Main timeout=30\nquit\n' \
  > "$work/agree.txt"
"$game" --headless --frames 3000 --save-dir "$work/agreed" --script "$work/agree.txt" 2> "$work/log.txt" ||
  { echo "FAIL: agreeing to the policy failed"; tail -30 "$work/log.txt"; exit 1; }

# Every run on one display: a full run finds the frame of the main part, then one
# run is closed after each few frames up to it.
cat > "$work/closes.sh" <<'RUNS'
set -uo pipefail
game="$1" work="$2"
# The sanitizer's report from its first line, or else the end of the log.
fail() {
  echo "FAIL: $*"
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/log.txt" 2> /dev/null; then
    sed -n '/ERROR: AddressSanitizer\|runtime error:/,+40p' "$work/log.txt"
  else tail -30 "$work/log.txt" 2> /dev/null; fi
  exit 1
}
windowed() { timeout 120 "$game" "$@" --save-dir "$work/agreed" 2> "$work/log.txt"; }
windowed --frames 600 --events "$work/full.jsonl" || fail "a full windowed run exited with $?"
main=$(grep -m1 '"event":"part_enter".*"part":"Main"' "$work/full.jsonl" | sed 's/.*"frame":\([0-9]*\).*/\1/')
[ -n "$main" ] || fail "the windowed run did not reach the main part"
step=$(( main / 12 > 1 ? main / 12 : 1 ))
for frames in $(seq 1 "$step" $((main + step))); do
  windowed --frames "$frames" || fail "closed after $frames frames, the game exited with $?"
  grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/log.txt" && fail "closed after $frames frames, the sanitizer reported"
done
echo "closed cleanly at every moment of the start-up (main part at frame $main, every $step frames)"
RUNS
timeout 600 xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/closes.sh" "$game" "$work"
