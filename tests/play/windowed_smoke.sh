#!/usr/bin/env bash
# Windowed under Xvfb: the game draws about 60 frames through OpenGL and its
# screenshot is a real picture (more than one colour), then the renderer's own
# windowed tests run on the same kind of display.
set -uo pipefail
source "$(dirname "$0")/play_common.bash"
windowed
fail_logs="log.txt"
fail_lines=+1

timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" "$game" --frames 60 --save-dir "$work/save" \
  --screenshot "$work/shot.png" 2> "$work/log.txt" || fail "windowed run exited with $?"
[ -s "$work/shot.png" ] || fail "no screenshot written"
grep -Eq "^\[(warning|error)\] renderer:" "$work/log.txt" && fail "the renderer reported a problem"

python3 - "$work/shot.png" << 'PY' || fail "screenshot check failed"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and colour in (2, 6), "unexpected pixel format"
        channels = 4 if colour == 6 else 3
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * channels
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
print(f"screenshot {width}x{height}")
assert (width, height) == (720, 1280), "screenshot is not the window size"
colours = {bytes(rows[y][x * channels:x * channels + 3]) for y in range(0, height, 16) for x in range(0, width, 16)}
assert len(colours) > 8, f"screenshot is nearly blank ({len(colours)} colours)"
PY

tests="$(dirname "$game")/tests/tests-render"
if [ -x "$tests" ]; then
  timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" "$tests" --gtest_filter='GlRenderer*' > "$work/log.txt" 2>&1 \
    || fail "windowed renderer tests failed"
fi
echo "windowed frames and screenshot look right"
