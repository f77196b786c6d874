#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Quick and silent when everything is present; `apt-get update` only when something is missing.
set -euo pipefail

# What `make run` needs to build and start the host; the rest serves the tests, benchmarks, fuzzing and
# packaging. `install-deps.sh run` installs the first part only, `install-deps.sh` everything.
run_packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  libsqlite3-dev libcups2-dev libpq-dev
  fonts-dejavu-core qt6-translations-l10n
  breeze-icon-theme libqt6svg6
)
other_packages=(
  libqt6sql6-sqlite
  postgresql-15 python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xvfb xauth
  cups cups-client cups-bsd
  clang-format
  clang libclang-rt-14-dev
  dpkg-dev file lintian
)
case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${other_packages[@]}") ;;
  *) echo "usage: install-deps.sh [run|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
