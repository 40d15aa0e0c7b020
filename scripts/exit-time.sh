#!/bin/sh
# Times the editor's exit: starts the device simulator on a pseudo-terminal
# (with any simulator options given after the scenario), runs
# build/tests/app/exit_time_probe SCENARIO MS against it and prints how long
# after the exit window's OK the main window was hidden and the process ended.
# Scenarios: see tests/app/ExitTimeProbe.cpp. QT_QPA_PLATFORM is taken from
# the environment (offscreen when unset), so it runs on a display too.
#   scripts/exit-time.sh edit 1000 --delay-code 64:600
set -eu
[ $# -ge 2 ] || { echo "usage: $0 SCENARIO MS [simulator options]" >&2; exit 2; }
build=${BUILD_DIR:-build}
scenario=$1 wait=$2
shift 2
work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/tools/qv8-sim/qv8-sim" --pty --log "$work/sim.log" "$@" >"$work/sim.out" &
sim=$!
while ! grep -q '^pty ' "$work/sim.out"; do sleep 0.05; done
port=$(sed -n 's/^pty //p' "$work/sim.out")
QV8_EXTRA_SERIAL_PORTS=$port XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$build/tests/app/exit_time_probe" "$scenario" "$wait" 2>"$work/marks"
ended=$(date +%s%N)
mark() { sed -n "s/^MARK $1 //p" "$work/marks"; }
close=$(mark close) hidden=$(mark hidden)
[ -n "$hidden" ] || { echo "the window was never hidden" >&2; exit 1; }
echo "$scenario $wait: window hidden $(( (hidden - close) / 1000000 )) ms after OK," \
     "process ended $(( (ended - hidden) / 1000000 )) ms after the window;" \
     "the device's last frame: $(tail -n 1 "$work/sim.log" | sed 's/.*  //')"
