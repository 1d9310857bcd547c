#!/usr/bin/env bash
# The come-back bonus is paid once for the time away, also when the player leaves the
# game while its screen is still opening: the coins and the time they were paid up to
# are stored together, so the next starts find no minutes away to pay again.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"

agree

# Coin recovery at 5 a minute, last seen three hours ago: an hour's worth, 300 coins.
ago=$(python3 -c "import time; print(621355968000000000 + int((time.time() - 3 * 3600) * 10**7))")
record coin_recoveryrate_level=5 coin_num=100 end_game_time="$ago"
# The player leaves as soon as the bonus is paid, while its screen opens.
printf 'waitfor comeback timeout=60\nquit\n' > "$work/leave.txt"
run leave leave
grep -q '"event":"comeback".*"minutes":60,"coins":300,"ad":false' "$work/leave.jsonl" || fail "no bonus of 300 coins"
grep -q '"event":"title_ready"' "$work/leave.jsonl" && fail "the run did not end before the title was ready"
[ "$(field coin_num)" = 400 ] || fail "coins after the bonus: $(field coin_num), not 400"

# Two more starts straight after: nothing more is paid.
printf 'waitfor title_ready timeout=60\nwait 10\nquit\n' > "$work/start.txt"
for n in 1 2; do
  run "again$n" start
  grep -q '"event":"comeback"' "$work/again$n.jsonl" && fail "start $n paid the bonus again"
  [ "$(field coin_num)" = 400 ] || fail "coins after start $n: $(field coin_num), not 400"
done
echo "the come-back bonus is paid once"
