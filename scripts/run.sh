#!/usr/bin/env bash
# Installs what is missing, builds the Release standalone app and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build" --target Tovrani_Standalone

exec "$root/build/Tovrani_artefacts/Release/Standalone/Tovrani" "$@"
