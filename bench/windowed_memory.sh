#!/usr/bin/env bash
# Resident memory of the whole game, windowed under Xvfb at 720 x 1280, while a first run waits
# on the policy consent. Prints the kernel's figures for the process in kB, the OpenGL
# driver's share included.
#   bench/windowed_memory.sh [build/pie-party] [level]
# With "level", the same again on the play screen of level 2.
set -euo pipefail
game="${1:-build/pie-party}"
command -v xvfb-run > /dev/null || { echo "needs xvfb-run (Debian package xvfb)"; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/script.txt" << 'EOF'
waitfor menu_open menu=Canvas_Policy timeout=60
wait 6s
quit
EOF
cat > "$work/measure.sh" << 'EOF'
"$1" --window 720x1280 --save-dir "$2/save" --events "$2/events.jsonl" --script "$2/script.txt" 2> "$2/log.txt" &
pid=$!
for _ in $(seq 1 600); do
  grep -q '"menu":"Canvas_Policy"' "$2/events.jsonl" 2> /dev/null && break
  sleep 0.1
done
sleep 3
grep -E '^(VmRSS|VmHWM|RssAnon|RssFile|RssShmem):' "/proc/$pid/status"
wait "$pid"
EOF
xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/measure.sh" "$game" "$work"

# The same game on the play screen of level 2 (four characters on the stage, the floor
# with its props, the key counter), from a save that has agreed to the policy, so the
# title comes up at once and the level is started from it.
if [ "${2:-}" = "level" ]; then
  here="$(cd "$(dirname "$0")" && pwd)"
  printf 'waitfor menu_open menu=Canvas_Policy timeout=60\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=30\nquit\n' \
    > "$work/agree.txt"
  "$game" --headless --save-dir "$work/save" --script "$work/agree.txt" 2> /dev/null
  python3 "$here/../tests/play/save_record.py" "$game" "$work/save" level=2 stage=1 bonusPlayedLevel=1 isLosed=false
  cat > "$work/script.txt" << 'EOF2'
waitfor title_ready timeout=60
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 8s
quit
EOF2
  rm -f "$work/events.jsonl"
  sed -i 's/"menu":"Canvas_Policy"/"event":"level_start"/' "$work/measure.sh"
  echo "-- level 2 on the play screen"
  xvfb-run -a -s "-screen 0 720x1280x24" bash "$work/measure.sh" "$game" "$work"
fi
