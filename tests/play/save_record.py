#!/usr/bin/env python3
"""Reads or changes the player record of a save directory, for the play scripts.

    save_record.py GAME SAVE_DIR                 prints the record's JSON
    save_record.py GAME SAVE_DIR key=value ...   sets fields (JSON values) and writes it back

With --record=NAME after SAVE_DIR the same is done to that record instead ("attribution").

The cipher key and vector are read from the CMake cache beside the game binary,
and the file is written the way the game writes it (AES-128-CBC, Base64 text).
"""
import json
import os
import subprocess
import sys


def secrets(game):
    cache = os.path.join(os.path.dirname(os.path.abspath(game)), "CMakeCache.txt")
    values = {}
    with open(cache) as f:
        for line in f:
            for name in ("PIE_AES_KEY", "PIE_AES_IV"):
                if line.startswith(name + ":"):
                    values[name] = line.split("=", 1)[1].strip()
    return values["PIE_AES_KEY"].encode().hex(), values["PIE_AES_IV"].encode().hex()


def cipher(data, key, iv, decrypt):
    args = ["openssl", "enc", "-aes-128-cbc", "-K", key, "-iv", iv, "-base64", "-A"]
    if decrypt:
        args.append("-d")
    return subprocess.run(args, input=data, capture_output=True, check=True).stdout


def main():
    game, save_dir, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    record_name = "system"
    if args and args[0].startswith("--record="):
        record_name = args.pop(0).split("=", 1)[1]
    key, iv = secrets(game)
    name = cipher(record_name.encode(), key, iv, False).decode()
    path = os.path.join(save_dir, "m" + name + ".dat")
    record = json.loads(cipher(open(path, "rb").read(), key, iv, True))
    if not args:
        print(json.dumps(record))
        return
    for assignment in args:
        field, value = assignment.split("=", 1)
        record[field] = json.loads(value)
    with open(path, "wb") as f:
        f.write(cipher(json.dumps(record).encode(), key, iv, False))


if __name__ == "__main__":
    main()
