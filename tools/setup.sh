#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator and the tests need, then configures and
# builds. Safe to run again: packages already present are not reinstalled.
#   tools/setup.sh [preset] [--configure-only]     (preset: dev (default), asan, tsan, release, clang)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
build=1
[ "${2:-}" = --configure-only ] && build=0

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev libminizip-dev libtinyxml-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libopenmpt-dev
  libfreetype-dev fonts-dejavu-core librsvg2-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
)
[ "$preset" = clang ] && packages+=(clang)
# cpack -G DEB computes the package's dependencies with dpkg-shlibdeps, which needs file.
[ "$preset" = release ] && packages+=(dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
[ "$build" -eq 1 ] || exit 0
cmake --build --preset "$preset" -j"$(nproc)"
