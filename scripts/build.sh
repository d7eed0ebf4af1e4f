#!/usr/bin/env bash
# Configures (once) and builds the project in build/: every target, or only the targets named
# as arguments. ccache, when present, keeps compiled objects between build folders and clean
# clones on the same machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVRO_BUILD:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
