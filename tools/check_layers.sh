#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own.
# Layers, bottom to top: engine < framework < data < game, menus, ads < app;
# the game layers may include each other, and tools/ may include the engine only.
# Usage: tools/check_layers.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

find src tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 awk '
BEGIN {
    rank["engine"] = 0; rank["tools"] = 0; rank["framework"] = 1; rank["data"] = 2
    rank["game"] = 3; rank["menus"] = 3; rank["ads"] = 3; rank["app"] = 4
}
FNR == 1 {
    split(FILENAME, part, "/")
    layer = (part[1] == "tools") ? "tools" : part[2]
    own = (layer in rank) ? rank[layer] : 0  # a folder outside the list is held to the engine rule
}
/^[ \t]*#[ \t]*include[ \t]*"[A-Za-z_]+\// {
    included = $0
    sub(/^[^"]*"/, "", included)
    sub(/\/.*/, "", included)
    if ((included in rank) && rank[included] > own) {
        printf "%s:%d: %s includes %s, a higher layer: %s\n", FILENAME, FNR, layer, included, $0 > "/dev/stderr"
        faults++
    }
}
END {
    if (faults) {
        printf "layer check: %d include(s) reach a higher layer (engine < framework < data < game, menus, ads < app)\n", faults > "/dev/stderr"
        exit 1
    }
}' || exit 1
