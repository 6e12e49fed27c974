#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Transfers through virtual radios on a machine kept busy: twice as many CPU hogs as cores,
# context-switch and I/O stressors (stress-ng, for as long as the run lasts). Runs COUNT
# transfers (default 50) in turn: a read of one radio, a verified write to one radio, a
# verified write to four radios at once; each must end with exit status 0 and leave exactly
# the bytes it moved. Prints every failure and "N passed, M failed"; exit status 1 on any
# failure. Long (about 15 s a transfer at 9600 baud): not part of the test suite.
# Usage: scripts/stress-transfers.sh [COUNT] (after scripts/bootstrap.sh build)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-50}
scripts/apt-install.sh stress-ng python3
bin=$PWD/build/bin
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Four radios, each with memory of its own, saved after every session.
cp "$bin/Radio.INI" "$work/Radio.INI"
python3 - "$bin/Default_144420.dat" "$work" <<'EOF'
import sys
image = bytearray(open(sys.argv[1], 'rb').read())
for r in range(4):
    own = bytearray(image)
    for a in range(0x0100, 0x0C80):  # channel records: a pattern of the radio's own
        own[a] = (a * 7 + r * 31) & 0xFF
    open(f"{sys.argv[2]}/radio{r}.dat", 'wb').write(own)
# What the writes send, in turn: the default image with names of two kinds.
for n in range(2):
    sent = bytearray(image)
    for a in range(0x1000, 0x1000 + 6 * 200):
        sent[a] = 0x41 + (a + n) % 26
    open(f"{sys.argv[2]}/sent{n}.dat", 'wb').write(sent)
EOF
for r in 0 1 2 3; do
    "$bin/radioprog-sim" --image "$work/radio$r.dat" --save "$work/memory$r.dat" \
        --link "$work/port$r" >/dev/null &
    pids+=($!)
done
for r in 0 1 2 3; do
    for _ in $(seq 50); do [ -L "$work/port$r" ] && break; sleep 0.1; done
done

cli=("$bin/radioprog-cli" --config "$work/Radio.INI")
# What a write leaves in a radio is the file as the program prepares it for sending (the
# current channel set, the grid's repairs): taken once from an unpaced radio, it is what
# every later write of it must leave byte for byte.
"$bin/radioprog-sim" --baud 0 --save "$work/scratch.dat" --link "$work/scratch" >/dev/null &
scratch=$!
for _ in $(seq 50); do [ -L "$work/scratch" ] && break; sleep 0.1; done
for n in 0 1; do
    "${cli[@]}" write --port "$work/scratch" "$work/sent$n.dat" >/dev/null 2>&1
    kill -TERM "$scratch"; wait "$scratch" || true
    cp "$work/scratch.dat" "$work/sent$n.dat"
    "$bin/radioprog-sim" --baud 0 --save "$work/scratch.dat" --link "$work/scratch" >/dev/null &
    scratch=$!
    for _ in $(seq 50); do [ -L "$work/scratch" ] && [ -e "$work/scratch" ] && break; sleep 0.1; done
done
kill -TERM "$scratch"; wait "$scratch" || true

cores=$(nproc)
stress-ng --cpu $((2 * cores)) --switch "$cores" --iomix 1 --timeout 4h --quiet &
pids+=($!)
sleep 2

# The blocks a write sends and a verify reads back: 0-383 without 237-248 and 334-335.
same_blocks() { # memory file, sent file
    python3 - "$1" "$2" <<'EOF'
import sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
blocks = [k for k in range(384) if not 237 <= k <= 248 and k not in (334, 335)]
sys.exit(0 if all(a[k * 16:k * 16 + 16] == b[k * 16:k * 16 + 16] for k in blocks) else 1)
EOF
}
same_read() { # file read, memory of the radio: every block a read takes
    python3 - "$1" "$2" <<'EOF'
import sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
blocks = [k for k in range(384) if k != 334]
sys.exit(0 if all(a[k * 16:k * 16 + 16] == b[k * 16:k * 16 + 16] for k in blocks) else 1)
EOF
}

passed=0
failed=0
memory() { # what radio $1 holds: saved after its first session
    if [ -e "$work/memory$1.dat" ]; then echo "$work/memory$1.dat"; else echo "$work/radio$1.dat"; fi
}
for i in $(seq "$count"); do
    r=$((i % 4))
    sent=$work/sent$((i / 3 % 2)).dat
    case $((i % 3)) in
    1)
        what="read of radio $r"
        rm -f "$work/read.dat"
        if "${cli[@]}" read --port "$work/port$r" -o "$work/read.dat" >"$work/out" 2>&1 &&
            same_read "$work/read.dat" "$(memory $r)"; then ok=1; else ok=0; fi
        ;;
    2)
        what="verified write to radio $r"
        if "${cli[@]}" write --port "$work/port$r" "$sent" --verify >"$work/out" 2>&1 &&
            same_blocks "$(memory $r)" "$sent"; then ok=1; else ok=0; fi
        ;;
    0)
        what="verified write to four radios"
        ok=1
        XDG_DATA_HOME="$work/data" "${cli[@]}" write --port "$work/port0" --port "$work/port1" \
            --port "$work/port2" --port "$work/port3" "$sent" --verify \
            >"$work/out" 2>&1 || ok=0
        for q in 0 1 2 3; do
            same_blocks "$(memory $q)" "$sent" || ok=0
        done
        ;;
    esac
    if ((ok)); then
        passed=$((passed + 1))
        echo "transfer $i ($what): ok"
    else
        failed=$((failed + 1))
        echo "transfer $i ($what): FAILED"
        sed 's/^/    /' "$work/out"
    fi
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$passed passed, $failed failed"
((failed == 0))
