# Sourced by the play scripts, which run as `bash SCRIPT GAME [SOURCE_DIR]`: the game, the
# source tree, a scratch folder that goes when the script ends, and the helpers most of them
# share. A script that needs something else sets the settings below after sourcing this file,
# or defines its own helper of the same name.

[ $# -ge 1 ] || { echo "usage: bash $0 GAME [SOURCE_DIR]"; exit 2; }
# The game's path made absolute: some scripts run the game from a working directory of their own.
game="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="${2:-$(cd "$here/../.." && pwd)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The save directory the runs play from.
save="$work/save"

# fail MESSAGE: says what went wrong, then the end of each log the runs left in $work, so that a
# failure on another machine also says what the game said. fail_logs names the logs (patterns
# in $work), fail_lines how many of their last lines to show (+1: all of each).
fail_logs="*.err"
fail_lines=5
fail() {
  echo "FAIL: $*"
  (
    cd "$work" || exit
    for log in $fail_logs; do
      if [ -f "$log" ]; then echo "== $work/$log"; tail -n "$fail_lines" "$log"; fi
    done
  )
  exit 1
}

# run NAME [SCRIPT [OPTION...]]: one headless run from $save playing $work/SCRIPT.txt (NAME.txt
# unless SCRIPT is named), with its events in $work/NAME.jsonl and its log in $work/NAME.err.
# run_options go to every run: ads that pay at once and a fixed seed make a script play the same
# way each time. A run_limit (seconds) fails a run that hangs rather than the whole suite.
run_options=(--ads instant --seed 7)
run_limit=0
run() {
  local name="$1" script="${2:-$1}"
  timeout "$run_limit" "$game" --headless "${run_options[@]}" --save-dir "$save" \
    --events "$work/$name.jsonl" --script "$work/$script.txt" "${@:3}" 2> "$work/$name.err"
  local code=$?
  [ "$code" = 124 ] && [ "$run_limit" != 0 ] && fail "run $name did not end within $run_limit s"
  [ "$code" = 0 ] || fail "run $name exited with $code"
}

# agree [NAME]: a first run in which the player agrees to the policy and quits on the title
# (NAME defaults to agree; the script is $work/agree.txt).
agree() {
  printf 'waitfor menu_open menu=Canvas_Policy timeout=60\ntap Canvas_Policy/Root/Panel/Button_Agree\nwaitfor title_ready timeout=30\nquit\n' \
    > "$work/agree.txt"
  run "${1:-agree}" agree
}

# has NAME EVENT [PATTERN]: run NAME logged EVENT, with PATTERN (a grep pattern) right after its name.
has() { grep -q "\"event\":\"$2\"${3:-}" "$work/$1.jsonl" || fail "$1: no $2 ${3:-}"; }

# record [FIELD=VALUE...]: the player record in $save as JSON, after setting those fields in it
# (save_record.py; --record=attribution for the other record). field NAME [SAVE]: one field of
# the player record, in $save unless SAVE is named.
record() { python3 "$here/save_record.py" "$game" "$save" "$@"; }
field() {
  local save="${2:-$save}"
  record | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"
}
# codes: how far the attribution record's reporting has got, as "IN_CODE OUT_CODE".
codes() { record --record=attribution | python3 -c "import json,sys; r=json.load(sys.stdin); print(r['in_code'], r['out_code'])"; }

# windowed: for a script whose runs draw under Xvfb. Without xvfb-run the test is skipped. System
# X11, D-Bus and GL driver libraries keep (and unload) allocations at exit, so leaks are left to
# the headless runs, which check the game's own code.
windowed() {
  command -v xvfb-run > /dev/null || { echo "skipped: xvfb-run is not installed"; exit 0; }
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
}
# share PNG COLOUR [X0 Y0 X1 Y1]: the share of a screenshot (or of that part of it) in a colour.
share() { python3 "$here/png_colour.py" "$@"; }
