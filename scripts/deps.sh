#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Sourced by ./run and ./test; does nothing when everything is already there.
set -euo pipefail

FARROWIND_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev
  fonts-liberation2
  xvfb xauth imagemagick xdotool
)

farrowind_missing_packages() {
  local missing=()
  for p in "${FARROWIND_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

farrowind_install_deps() {
  local missing
  missing=$(farrowind_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "error: these Debian packages are missing and cannot be installed without root or sudo:" >&2
      echo "  $missing" >&2
      echo "install them with: sudo apt-get install $missing" >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
