#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Lanes need. Safe to run again:
# it only asks apt for what is missing.
#   --web   also the browser build's toolchain (emscripten) and the browser its tests drive (chromium)
set -euo pipefail

web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "install-deps: unknown option $arg (known: --web)" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev libopenal-dev
  libfreetype-dev fonts-dejavu-core fonts-comfortaa libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten nodejs chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root or install sudo, then try again." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
