#!/usr/bin/env bash
# Resident memory of the whole game, windowed under Xvfb at 720 x 1280, while a first run waits
# on the policy consent. Prints the kernel's figures for the process in kB, the OpenGL
# driver's share included.
#   bench/windowed_memory.sh [build/pie-party]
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
