#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libsqlite3-dev sqlite3 postgresql libpq-dev
  libcurl4-openssl-dev libssl-dev openssl libcpp-httplib-dev libqrcodegencpp-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools fonts-liberation2 poppler-utils zbar-tools xvfb xauth xdotool x11-apps netpbm ccache
  libxml2-utils
  # the time zones the tests run in (America/Sao_Paulo beside UTC); slim images leave it out
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
