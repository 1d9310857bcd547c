#!/usr/bin/env bash
# The title as a returning player meets it: it comes up with the level behind it and
# the screen lit, an upgrade bought on it is paid, raised and saved at once, a tap
# starts the level (leaving the closed options panel be), and a restart on a pending
# bonus level does not use it up.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
# These runs keep the game's default seed.
run_options=(--ads instant)

agree first
grep -q '"event":"title_ready".*"level":1' "$work/first.jsonl" || fail "a new player's title did not come up on level 1"

# A returning player with coins on level 3: buy the pie upgrade, then start the level.
record coin_num=450 level=3 bonusPlayedLevel=1
cat > "$work/buy.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/Upgrades/Amount
waitfor upgrade timeout=10
wait 20
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
quit
SCRIPT
run buy
grep -q '"event":"upgrade".*"stat":"Amount".*"level":2.*"cost":100' "$work/buy.jsonl" || fail "no pie upgrade to level 2 for 100"
[ "$(field coin_num)" = 350 ] || fail "coins after the upgrade: $(field coin_num), not 350"
[ "$(field pie_count_level)" = 2 ] || fail "the pie level was not saved"
grep -q '"event":"level_start".*"level":3.*"stage":1.*"bonus":false' "$work/buy.jsonl" || fail "the level did not start"
# The colour fade of the logos is gone once the title is up.
grep -q '"event":"menu_open".*"menu":"Canvas_Title"' "$work/buy.jsonl" || fail "the title did not open"
if grep -q '"event":"menu_open".*"menu":"Canvas_Policy"' "$work/buy.jsonl"; then fail "the consent was asked again"; fi

# The options panel opens over the title; its music switch is saved; it closes again.
cat > "$work/options.txt" <<'SCRIPT'
waitfor title_ready timeout=60
tap Canvas_Title/Root/Options
wait 20
tap Canvas_Title/Root/Option/Panel/Music/Button
wait 5
tap Canvas_Title/Root/Option/Panel/Close
wait 20
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
quit
SCRIPT
run options
[ $(( $(field option_flag) & 1 )) = 1 ] || fail "the music switch was not saved"
# Opened once and closed once, by its own button: the tap to start leaves the closed panel be.
[ "$(grep -c '"event":"option_open"' "$work/options.jsonl")" = 1 ] || fail "the options panel did not open once"
[ "$(grep -c '"event":"option_close"' "$work/options.jsonl")" = 1 ] || fail "the options panel did not close once"
# A tap to start with the panel never opened does not touch it (closing it would flash it).
if grep -q '"event":"option_close"' "$work/buy.jsonl"; then fail "the tap to start closed the closed options panel"; fi

# Level 4 is a bonus level not yet played: restarting the game keeps it pending.
record level=4 bonusPlayedLevel=1 bonusPlayCount=0
printf 'waitfor title_ready timeout=60\nquit\n' > "$work/restart.txt"
run restart
[ "$(field bonusPlayedLevel)" = 1 ] || fail "a restart used up the bonus level (bonusPlayedLevel $(field bonusPlayedLevel))"
[ "$(field level)" = 4 ] || fail "the level moved on a restart"
echo "title checks pass"
