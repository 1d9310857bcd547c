#!/usr/bin/env bash
# Windowed under Xvfb: after the logos and the consent, the title comes up lit, with the
# level behind it (the colour fade of the logos has ended), and the play screen after a tap.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="err"

cat > "$work/script.txt" <<'SCRIPT'
waitfor menu_open menu=Canvas_Policy timeout=60
tap Canvas_Policy/Root/Panel/Button_Agree
waitfor title_ready timeout=30
wait 10
screenshot TITLE
tap Canvas_Title/Root/StartButton
waitfor level_start timeout=20
wait 60
screenshot PLAY
quit
SCRIPT
sed -i "s|TITLE|$work/title.png|; s|PLAY|$work/play.png|" "$work/script.txt"
xvfb-run -a -s "-screen 0 720x1280x24" "$game" --window 720x1280 --ads instant --save-dir "$work/save" \
  --script "$work/script.txt" 2> "$work/err" || fail "windowed run exited with $?"
[ -s "$work/title.png" ] && [ -s "$work/play.png" ] || fail "no screenshots"
# Dark everywhere would be the fade still up: the sky and the ground of the level show.
dark=$(share "$work/title.png" 000000 0 0.3 1 0.6)
python3 -c "import sys; sys.exit(0 if $dark < 0.05 else 1)" || fail "the title is dark ($dark of it black)"
dark=$(share "$work/play.png" 000000 0 0.3 1 0.8)
python3 -c "import sys; sys.exit(0 if $dark < 0.05 else 1)" || fail "the play screen is dark ($dark of it black)"
echo "windowed title checks pass"
