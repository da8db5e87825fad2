#!/usr/bin/env bash
# Serves the browser build (build/web, made by `cmake --preset web && cmake --build --preset web`)
# so that a phone on the same network can play it. Stop it with Ctrl-C.
#   scripts/serve-web.sh [PORT]        (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
if [ ! -f build/web/lanes.wasm ]; then
  echo "serve-web: build/web/lanes.wasm is missing; build it first: cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
echo "serve-web: on this machine open http://127.0.0.1:${port}/"
for address in $(hostname -I 2>/dev/null); do
  case "$address" in *:*) ;; *) echo "serve-web: on a phone on the same network open http://${address}:${port}/" ;; esac
done
exec python3 -m http.server --bind 0.0.0.0 --directory build/web "$port"
