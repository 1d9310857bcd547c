#!/usr/bin/python3
"""Lays screenshots out as contact sheets: contact_sheet.py SHOTS_DIR OUT_DIR.

Shots are named <group>_<nn>_<moment>.png; each group becomes OUT_DIR/<group>.png, its shots
in name order, half size, five to a row, each captioned with its moment.
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 5
SCALE = 0.5
GAP = 16
CAPTION = 34
BACK = (43, 33, 64)  # ink, so a white screen edge still shows
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def font():
    try:
        return ImageFont.truetype(FONT, 22)
    except OSError:
        return ImageFont.load_default()


def sheet(group, paths, out_dir):
    shots = [Image.open(p).convert("RGB") for p in paths]
    w = max(int(s.width * SCALE) for s in shots)
    h = max(int(s.height * SCALE) for s in shots)
    cols = min(COLUMNS, len(shots))
    rows = (len(shots) + cols - 1) // cols
    page = Image.new("RGB", (GAP + cols * (w + GAP), GAP + rows * (h + CAPTION + GAP)), BACK)
    draw = ImageDraw.Draw(page)
    face = font()
    for i, (shot, path) in enumerate(zip(shots, paths)):
        x = GAP + (i % cols) * (w + GAP)
        y = GAP + (i // cols) * (h + CAPTION + GAP)
        page.paste(shot.resize((int(shot.width * SCALE), int(shot.height * SCALE)), Image.LANCZOS), (x, y))
        moment = path.stem.split("_", 1)[1]
        draw.text((x, y + h + 6), moment, fill=(255, 244, 220), font=face)
    target = out_dir / f"{group}.png"
    page.save(target)
    print(f"{target}: {len(shots)} shots")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: contact_sheet.py SHOTS_DIR OUT_DIR")
    shots_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    groups = {}
    for p in sorted(shots_dir.glob("*.png")):
        groups.setdefault(p.stem.split("_", 1)[0], []).append(p)
    if not groups:
        sys.exit(f"no screenshots in {shots_dir}")
    for group, paths in groups.items():
        sheet(group, paths, out_dir)


if __name__ == "__main__":
    main()
