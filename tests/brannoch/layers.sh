#!/bin/sh
# The console program's folders are layers, lowest first. A file of the program or of
# its tests may include from its own layer and the layers below, never from above, so
# no two folders can need each other.
set -u
top=$1
layers="core wounds exchange bout players net duel simulation program"

rank() {
    i=0
    for layer in $layers; do
        [ "$layer" = "$1" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo -1
}

status=0
for tree in "$top/brannoch" "$top/tests/brannoch"; do
    for file in $(find "$tree" -name '*.h' -o -name '*.cpp'); do
        folder=$(basename "$(dirname "$file")")
        own=$(rank "$folder")
        if [ "$own" -lt 0 ]; then
            # main.cpp and the shared test helpers sit above every layer.
            case "$(dirname "$file")" in
                "$tree") own=99 ;;
                *) echo "${file#"$top"/} lies in $folder/, which is not a layer"; status=1; continue ;;
            esac
        fi
        for included in $(sed -n 's/^#include "\([a-z_]*\)\/.*"/\1/p' "$file"); do
            theirs=$(rank "$included")
            [ "$theirs" -lt 0 ] && continue
            if [ "$theirs" -gt "$own" ]; then
                echo "${file#"$top"/} includes from $included/, a layer above $folder/"
                status=1
            fi
        done
    done
done
exit $status
