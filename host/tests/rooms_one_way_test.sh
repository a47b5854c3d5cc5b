#!/usr/bin/env bash
# atshost's rooms stand in one order, each file including only its own room and the rooms below
# it; this test names every include that points up or sideways, and every test that is not beside
# its class. Tests may also include the test helpers in host/tests/, and atshost_main.cpp at the
# root may include any room.
#   usage: rooms_one_way_test.sh HOST_SOURCE_FOLDER
set -euo pipefail
host=${1:?usage: rooms_one_way_test.sh HOST_SOURCE_FOLDER}
# Top to bottom; keep in step with the README's layout table.
rooms=(commands suite check replay listen output judge child run settings scenario text messages)

rank() {
    local i
    for i in "${!rooms[@]}"; do
        [[ ${rooms[$i]} == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}

faults=0
for folder in "$host"/*/; do
    room=$(basename "$folder")
    [[ $room == tests ]] && continue
    mine=$(rank "$room")
    if ((mine < 0)); then
        echo "host/$room/ is not one of the rooms (${rooms[*]}): add it to this list and the README"
        faults=$((faults + 1))
        continue
    fi
    while IFS=: read -r file line text; do
        target=${text#*\"host/}
        target=${target%%/*}
        [[ $target == "$room" ]] && continue
        [[ $target == tests && $file == *_test.cpp ]] && continue
        theirs=$(rank "$target")
        if ((theirs <= mine)); then
            echo "${file#"$host"/}:$line: includes host/$target/, which is not below host/$room/"
            faults=$((faults + 1))
        fi
    done < <(grep -rnH --include='*.h' --include='*.cpp' '^#include "host/' "$folder" || true)
    # A test sits beside its class: name_test.cpp in the room that holds name.h.
    for test in "$folder"*_test.cpp; do
        [[ -e $test ]] || continue
        name=$(basename "$test" _test.cpp)
        [[ -e $folder$name.h ]] && continue
        for other in "$host"/*/"$name.h"; do
            [[ -e $other ]] || continue
            echo "${test#"$host"/}: tests ${other#"$host"/}, so it belongs in host/$(basename "$(dirname "$other")")/"
            faults=$((faults + 1))
        done
    done
done
if ((faults > 0)); then
    echo "$faults place(s) against the rooms' order"
    exit 1
fi
echo "every include points to its own room or one below, and every test sits beside its class"
