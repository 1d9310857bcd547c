#!/usr/bin/env bash
# Resident memory of the whole game, windowed under Xvfb at 720 x 1280, beside a bare OpenGL
# window of the same size on the same driver (bench-bare_window: the game's own window and
# context, cleared and presented, nothing else), all in one run. Prints the kernel's figures
# for each process in kB, the OpenGL driver's share included, and how far the game is above
# the bare window. The same bare window drawing one lit, textured triangle through a shader
# is measured too: the driver's shader compiler and drawing path come in with the first
# shaded draw, whatever the program draws.
#   bench/windowed_memory.sh [build/pie-party] [level [N]]
# First the game while a first run waits on the policy consent; with "level", the game again
# on the play screen of level N (84 by default: the largest level, five stages of characters).
set -euo pipefail
game="${1:-build/pie-party}"
bare="$(dirname "$game")/bench/bench-bare_window"
level="${3:-84}"
command -v xvfb-run > /dev/null || { echo "needs xvfb-run (Debian package xvfb)"; exit 2; }
[ -x "$bare" ] || { echo "needs $bare (build the benchmarks)"; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Waits for a line in the process's output file, lets it settle, prints its figures.
cat > "$work/figures.sh" << 'EOF'
pid="$1" file="$2" pattern="$3"
for _ in $(seq 1 600); do
  grep -q "$pattern" "$file" 2> /dev/null && break
  sleep 0.1
done
sleep 3
grep -E '^(VmRSS|VmHWM|RssAnon|RssFile|RssShmem):' "/proc/$pid/status"
EOF

cat > "$work/policy.txt" << 'EOF'
waitfor menu_open menu=Canvas_Policy timeout=60
wait 6s
quit
EOF
cat > "$work/level.txt" << 'EOF'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 8s
quit
EOF
if [ "${2:-}" = "level" ]; then
  # A save that has agreed to the policy, on level N, so the title comes up at once.
  printf 'waitfor menu_open menu=Canvas_Policy timeout=60\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=30\nquit\n' \
    > "$work/agree.txt"
  "$game" --headless --save-dir "$work/level-save" --script "$work/agree.txt" 2> /dev/null
  python3 "$here/../tests/play/save_record.py" "$game" "$work/level-save" "level=$level" stage=1 \
    "bonusPlayedLevel=$level" isLosed=false
fi

cat > "$work/measure.sh" << 'EOF'
set -euo pipefail
game="$1" bare="$2" work="$3" with_level="$4" level="$5"
rss() { grep '^VmRSS:' | awk '{print $2}'; }
bare_window() {
  local name="$1" title="$2"; shift 2
  "$bare" "$@" 12 > "$work/$name.out" &
  local pid=$!
  echo "-- $title"
  bash "$work/figures.sh" "$pid" "$work/$name.out" ready | tee "$work/$name.txt"
  kill "$pid"; wait "$pid" 2> /dev/null || true
}
bare_window bare "bare OpenGL window"
bare_window shaded "bare OpenGL window drawing one shaded triangle" --shaded
bare_kb="$(rss < "$work/bare.txt")"
shaded_kb="$(rss < "$work/shaded.txt")"

# One run of the game: name, its script and save, the event that marks the moment to measure.
game_run() {
  local name="$1" title="$2" pattern="$3"
  "$game" --window 720x1280 --save-dir "$work/$name-save" --events "$work/$name.jsonl" \
    --script "$work/$name.txt" 2> "$work/$name.log" &
  local pid=$!
  echo "-- $title"
  bash "$work/figures.sh" "$pid" "$work/$name.jsonl" "$pattern" | tee "$work/$name-figures.txt"
  wait "$pid"
  local kb; kb="$(rss < "$work/$name-figures.txt")"
  echo "   above the bare window: $(( (kb - bare_kb) / 1024 )) MB; above the one drawing a triangle: $(( (kb - shaded_kb) / 1024 )) MB"
}

game_run policy "the policy consent of a first run" '"menu":"Canvas_Policy"'
[ "$with_level" = "level" ] && game_run level "level $level on the play screen" '"event":"level_start"'
true
EOF
xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/measure.sh" "$game" "$bare" "$work" "${2:-}" "$level"
