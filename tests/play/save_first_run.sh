#!/usr/bin/env bash
# Save files across runs: a first run with an empty save directory writes both
# records, a second run reads them back, and a damaged record is replaced
# without stopping the start-up.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# A failure shows every log and event in full: each run is a short start-up.
fail_logs="*.err *.jsonl"
fail_lines=+1

# Each run is a start-up until both records are loaded.
printf 'waitfor save_load record=attribution timeout=60\nquit\n' > "$work/until_loaded.txt"
run_options=(--frames 3000000)
outcome() { grep '"event":"save_load"' "$work/$1.jsonl" | grep "\"record\":\"$2\"" | sed 's/.*"outcome":"\([a-z]*\)".*/\1/'; }

run first until_loaded
[ "$(outcome first system)" = created ] || fail "first run did not create the player record"
[ "$(outcome first attribution)" = created ] || fail "first run did not create the attribution record"
grep -q '"event":"save".*"record":"system".*"ok":true' "$work/first.jsonl" || fail "no save event for system"
count=$(find "$work/save" -name '*.dat' -type f | wc -l)
[ "$count" -eq 2 ] || fail "expected 2 save files, found $count"
find "$work/save" -name '*.tmp*' | grep -q . && fail "a temporary file was left behind"

run second until_loaded
[ "$(outcome second system)" = read ] || fail "second run did not read the player record"
[ "$(outcome second attribution)" = read ] || fail "second run did not read the attribution record"
grep -q unreadable "$work/second.err" && fail "second run found a save unreadable"

# Damage every save file: the next start-up replaces them and goes on.
find "$work/save" -name '*.dat' -type f -exec sh -c 'printf "not a save" > "$1"' _ {} \;
run third until_loaded
[ "$(outcome third system)" = replaced ] || fail "damaged player record was not replaced"
grep -q unreadable "$work/third.err" || fail "no log line for the damaged record"
# The damaged files are kept beside their replacements for the player and support.
kept=$(find "$work/save" -name '*.dat.broken' -type f -exec grep -l '^not a save$' {} + | wc -l)
[ "$kept" -eq 2 ] || fail "expected the 2 damaged files kept as .broken, found $kept"
grep -q "kept as '.*\.broken'" "$work/third.err" || fail "the log does not say where the damaged file is kept"
run fourth until_loaded
[ "$(outcome fourth system)" = read ] || fail "the replacement record does not read back"
# Saves far larger than any record (3 GB each, sparse) are not read: the start-up goes on at once.
find "$work/save" -name '*.dat' -type f -exec truncate -s 3G {} \; || fail "cannot make the oversized saves"
run fifth until_loaded
[ "$(outcome fifth system)" = replaced ] || fail "the oversized player record was not replaced"
[ "$(outcome fifth attribution)" = replaced ] || fail "the oversized attribution record was not replaced"
grep -q "bytes, more than the 1048576 it may hold" "$work/fifth.err" || fail "no log line for the oversized saves"
echo "save files survive restarts and damage"
