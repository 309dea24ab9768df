#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Sourced by ./run and ./test; does nothing when everything is already there.
set -euo pipefail

# What building and running the game need: the compiler and CMake, Qt's development files,
# libpulse's for the sound plugin, fontconfig's for its early start, Qt's Wayland plugin and
# the game's font.
FARROWIND_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libgl-dev qt6-wayland
  libpulse-dev libfontconfig-dev
  fonts-liberation2
)

# What the programs that start the game on an X server of their own add (scripts/screenshot,
# bench/spin, bench/soak): the server, a way to wait for the window and a camera.
FARROWIND_DISPLAY_PACKAGES=(
  xvfb xauth imagemagick xdotool
)

# Only ./test needs these, besides those: the format check, the X11 library the
# end-to-end tests talk to the window through, the validators of the menu entry and metainfo,
# the package's tools (cpack's dependency scan, lintian), a Wayland compositor, the two sound
# servers the tests that listen to the game start for themselves, and a private D-Bus session
# with the accessibility bus and its Python client for the test that plays as a screen reader.
FARROWIND_TEST_PACKAGES=(
  "${FARROWIND_DISPLAY_PACKAGES[@]}"
  libx11-dev
  clang-format
  desktop-file-utils appstream
  dpkg-dev file lintian
  weston strace
  pulseaudio pulseaudio-utils
  pipewire pipewire-pulse wireplumber
  dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

# What bench/spin adds to those: an X server whose screen reports 120 and 144 Hz (Xorg with
# the dummy video driver, xrandr to choose the rate, xdpyinfo to wait for it), Weston, and the
# accessibility bus that drives the game under Weston.
FARROWIND_BENCH_SPIN_PACKAGES=(
  "${FARROWIND_DISPLAY_PACKAGES[@]}"
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-utils
  weston dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

farrowind_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# farrowind_missing_packages [test|display|spin]
farrowind_missing_packages() {
  local missing=() wanted=("${FARROWIND_PACKAGES[@]}")
  case "${1:-}" in
    test) wanted+=("${FARROWIND_TEST_PACKAGES[@]}") ;;
    display) wanted+=("${FARROWIND_DISPLAY_PACKAGES[@]}") ;;
    spin) wanted+=("${FARROWIND_BENCH_SPIN_PACKAGES[@]}") ;;
  esac
  for p in "${wanted[@]}"; do
    farrowind_installed "$p" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

# farrowind_install_deps [test|display|spin]
farrowind_install_deps() {
  local missing
  missing=$(farrowind_missing_packages "${1:-}")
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
