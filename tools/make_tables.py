#!/usr/bin/env python3
"""Writes the master-data tables into content/AssetBundles/InApp/Parameter.

All the balance numbers live here; edit them, run this script, and commit the
script together with the JSON it writes:  python3 tools/make_tables.py
"""
import hashlib
import json
import os

from level_recipes import BONUS_COUNT, minimal_pies as level_minimal_pies, stage_count

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "AssetBundles", "InApp",
                   "Parameter")

LEVEL_MAX = 99

# eSkinReward
COIN, ADS, PRIZE = 0, 1, 2
# eSkin
CHARACTER, EQUIPMENT = 0, 1

# (reward_as, coin price) per skin in display order; the first of each group is the default skin.
THROWER_SKINS = [(COIN, 0), (COIN, 500), (ADS, 0), (COIN, 1000), (PRIZE, 0),
                 (COIN, 1500), (ADS, 0), (COIN, 2500), (PRIZE, 0), (COIN, 4000)]
# The third pie skin (master id 13) is the one the first chest room gives, so it is a prize skin:
# as an ad skin it could be taken elsewhere first.
PIE_SKINS = [(COIN, 0), (COIN, 300), (PRIZE, 0), (COIN, 800), (ADS, 0),
             (COIN, 1200), (ADS, 0), (COIN, 2000), (PRIZE, 0), (COIN, 3500)]

# One row per stat level: (value, cost of the next level, player level from which that upgrade can be bought).
# The last row costs 0: the stat is at its top.
# The pie count keeps pace with the fewest pies the levels give (MINIMAL_PIES in
# tools/level_recipes.py) rather than running ahead of it: the first upgrade is the title's tutorial
# on level 2, the next two open a few levels before the levels ask for 5 and 6 pies, so a player
# who buys what he can has them in time; 7 and 8 are for the last levels and the rounds after.
PIE_COUNT = [(3, 100, 2), (4, 400, 25), (5, 900, 52), (6, 4000, 90), (7, 6000, 95), (8, 0, 0)]
THROW_POWER = [(100, 80, 1), (110, 200, 3), (120, 450, 6), (130, 900, 10), (140, 1600, 15), (150, 2800, 22),
               (160, 4500, 30), (170, 0, 0)]
COIN_RECOVERY = [(1, 100, 1), (2, 250, 3), (3, 500, 6), (4, 900, 10), (5, 1500, 15), (6, 2500, 22),
                 (8, 4000, 30), (10, 0, 0)]

# The spin wheel: (eSpinReward, coin multiplier, draw weight, width in twentieths of the wheel).
# The widths must add up to 20.
WHEEL = [(0, 2, 30, 4), (1, 3, 20, 3), (0, 2, 30, 4), (2, 4, 10, 2), (0, 2, 30, 4), (1, 3, 20, 2), (3, 5, 5, 1)]

# Bonus levels come after level 3, 6, 9, ...; each has its own template (Bonus_001 follows
# level 3), written by tools/make_levels.py from the bonus recipes in tools/level_recipes.py.
BONUS_TEMPLATES = BONUS_COUNT


def token(*parts):
    """An opaque six-letter event token, stable for the same parts."""
    digest = hashlib.sha1("-".join(str(p) for p in parts).encode()).hexdigest()
    return "".join(chr(ord("a") + int(digest[i:i + 2], 16) % 26) for i in range(0, 12, 2))


def stat_rows(rows, value_key):
    return [{"id": i + 1, "level": float(i + 1), value_key: value, "cost": cost, "restriction_level": restriction}
            for i, (value, cost, restriction) in enumerate(rows)]


def skins():
    rows = []
    for kind, group in ((CHARACTER, THROWER_SKINS), (EQUIPMENT, PIE_SKINS)):
        for i, (reward_as, price) in enumerate(group):
            rows.append({"id": len(rows) + 1, "sort": i + 1, "reward_as": reward_as, "type": kind,
                         "resource_id": i + 1, "release_count": price})
    return rows


def bonus_levels():
    after = range(3, LEVEL_MAX, 3)
    return [{"id": i + 1, "level": level, "bonus_level": i % BONUS_TEMPLATES + 1} for i, level in enumerate(after)]


def stages():
    rows = []
    bonus_after = {row["level"] for row in bonus_levels()}
    for level in range(1, LEVEL_MAX + 1):
        # A bonus level is played under the number of the level that follows it and reports stage 0;
        # the level's own stages are listed as far as it has them, so no stage it lacks is ever reported.
        first = 0 if level - 1 in bonus_after else 1
        for stage in range(first, stage_count(level) + 1):
            rows.append({"id": len(rows) + 1, "level": level, "stage": stage,
                         "in_token": token("in", level, stage), "out_token": token("out", level, stage)})
    return rows


def minimal_pies():
    rows = []
    for level in range(1, LEVEL_MAX + 1):
        rows.append({"id": level, "stage_level": level, "pie_count": level_minimal_pies(level)})
    return rows


def tables():
    assert sum(w for *_, w in WHEEL) == 20, "wheel widths must add up to 20"
    return {
        "daily_spin": {"dailySpin": [{
            "id": 1,
            "array_reward_type": [t for t, _, _, _ in WHEEL],
            "array_reward_value": [v for _, v, _, _ in WHEEL],
            "array_weight": [w for _, _, w, _ in WHEEL],
            "array_frame_num": [f for _, _, _, f in WHEEL],
        }]},
        "skin": {"skin": skins()},
        "skin_ads_count_step": {"skinAdsCountStep": [
            {"id": i + 1, "count": c, "release_count": r} for i, (c, r) in enumerate([(1, 3), (2, 5), (3, 8)])]},
        "skin_coin_gacha_step": {"skinCoinGachaStep": [
            {"id": i + 1, "count": c, "pice": p} for i, (c, p) in enumerate([(1, 500), (2, 1000), (3, 2000)])]},
        "player_status_pie_count": {"playerStatusPieCount": stat_rows(PIE_COUNT, "count")},
        "player_status_throw_power": {"playerStatusThrowPower": stat_rows(THROW_POWER, "power")},
        "player_status_coin_recoveryrate": {"playerStatusCoinRecoveryrate": stat_rows(COIN_RECOVERY, "recoveryrate")},
        "level_data": {"levelData": [{"id": level, "level": level, "token": token("level", level)}
                                     for level in range(1, LEVEL_MAX + 1)]},
        "stage_level_minimal_pie": {"stageLevelMinimalPie": minimal_pies()},
        "bonus_level_data": {"bonusLevelData": bonus_levels()},
        "stage_data": {"stageData": stages()},
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, table in tables().items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            # One row per line, so a change to the numbers reads as a one-line diff.
            (key, rows), = table.items()
            out.write("{\"generated_by\": \"tools/make_tables.py\", \"%s\": [\n" % key)
            out.write(",\n".join("  " + json.dumps(row) for row in rows))
            out.write("\n]}\n")
    print("wrote", len(tables()), "tables to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
