#!/usr/bin/env bash
# Starts the reference host on the demo database: run-host.sh BUILD_DIR DATABASE
# With a display, the host opens its main window. Without one it says so and runs a short scripted tour
# offscreen, saving screenshots under out/.
set -euo pipefail
build=$1
db=$2
host=$build/host/talvo-host

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$host" --db "$db"
fi

echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Running a short scripted tour offscreen instead; screenshots go to out/."
mkdir -p out
QT_QPA_PLATFORM=offscreen "$host" --db "$db" --script host/app/tour.script --transcript out/tour-transcript.txt
echo "Tour done:"
ls -1 out/*.png
