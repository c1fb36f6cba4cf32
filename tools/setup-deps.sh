#!/bin/sh
# Installs every Debian 12 package the game and its tests need, once
# (python3 runs the content generators and their check).
# Idempotent and quiet: when everything is already there it prints nothing.
#   --fuzz  installs only what the fuzz preset adds (clang-14 and its
#           sanitizer and libFuzzer runtimes), for make fuzz and make fuzz-ci.
set -eu

PACKAGES="cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev
libstb-dev libimgui-dev libtweeny-dev fonts-dejavu-core
xvfb xauth xfonts-base xdotool python3"
if [ "${1:-}" = "--fuzz" ]; then PACKAGES="clang-14 libclang-rt-14-dev"; fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "setup-deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
        echo "setup-deps: need root (or sudo) to install:$missing" >&2; exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
