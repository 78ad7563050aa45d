#!/usr/bin/env bash
# Builds the editor gallery and draws every registered shot of the editor (main page in
# FREE and SYNC at three sizes, the modulation page, and whatever the pages add) to PNGs:
#   scripts/render-editor-gallery.sh [output-folder] [name-part ...]
# (default folder: build/editor-gallery; name parts pick shots by name).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(realpath -m "${1:-$root/build/editor-gallery}")"
shift || true

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build" --target tovrani_editor_gallery

# The editor remembers its size in the user's settings: draw in a throw-away home.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$output"
HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    xvfb-run -a -s "-screen 0 1920x1280x24" "$root/build/tests/editor/tovrani_editor_gallery" "$output" "$@"
