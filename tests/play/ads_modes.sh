#!/usr/bin/env bash
# Headless, the ad stand-in follows --ads, --offline and services.json in the
# save directory (the command line wins): a rewarded video from the showcase
# earns its reward only where the mode lets it.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

cat > "$work/run.txt" << 'SCRIPT'
wait 5
tap AdShowcase/Buttons/Button_Rewarded
wait 60
quit
SCRIPT

# run NAME [options...]: one run of the ad showcase from a save of its own, its events in
# $work/NAME.jsonl
run() {
    local name="$1"
    shift
    "$game" --headless --ads-showcase --save-dir "$work/save-$name" --events "$work/$name.jsonl" \
        --script "$work/run.txt" "$@" 2> "$work/$name.err" || fail "$name: run exited with $?: $(tail -2 "$work/$name.err")"
}
rewarded() { grep -c '"event":"ad_close","[^}]*"rewarded":true' "$work/$1.jsonl"; }
shows() { grep -c '"event":"ad_show"' "$work/$1.jsonl"; }

run default
[ "$(rewarded default)" -eq 1 ] || fail "a headless run is not instant by default"
run late --ads late
[ "$(rewarded late)" -eq 1 ] || fail "a late reward was not credited"
run nofill --ads nofill
[ "$(shows nofill)" -eq 0 ] || fail "nofill showed an ad"
run fail --ads fail
[ "$(shows fail)" -eq 1 ] && [ "$(rewarded fail)" -eq 0 ] || fail "a failed show earned a reward"
run offline --offline
[ "$(shows offline)" -eq 0 ] || fail "an ad was shown offline"

mkdir -p "$work/save-file"
echo '{"ads": "nofill"}' > "$work/save-file/services.json"
run file
[ "$(shows file)" -eq 0 ] || fail "services.json was not read"
mkdir -p "$work/save-wins"
echo '{"ads": "nofill"}' > "$work/save-wins/services.json"
run wins --ads instant
[ "$(rewarded wins)" -eq 1 ] || fail "the command line did not win over services.json"

"$game" --headless --ads sometimes --frames 1 2> "$work/bad.err" && fail "an unknown mode was accepted"
grep -q -- "--ads needs" "$work/bad.err" || fail "no message for an unknown mode"
echo "ad modes check out"
