#!/usr/bin/env python3
"""Writes the template of the ad screen ("Ads_manager", the pooled object the
screens rent to show banners, interstitials and rewarded videos).

Run from the repository root: python3 tools/menus/make_ads_menus.py
"""
from make_system_menus import POOL_DIR, write


def ads_manager():
    # Nothing to draw: the ads themselves are drawn by the ad services.
    return {"name": "Ads_manager", "components": [{"type": "Menu_Ads", "fields": {}}]}


if __name__ == "__main__":
    write(POOL_DIR, ads_manager())
