#!/usr/bin/env bash
# Builds the widget gallery and renders every look of the shared widgets (knobs, text
# buttons, combo boxes, popup items, dice and undo/redo buttons) into one PNG:
#   scripts/render-widget-gallery.sh [output.png]     (default: build/widget-gallery.png)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(realpath -m "${1:-$root/build/widget-gallery.png}")"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build" --target tovrani_widget_gallery
xvfb-run -a -s "-screen 0 1920x1280x24" "$root/build/tests/editor/tovrani_widget_gallery" "$output"
echo "$output"
