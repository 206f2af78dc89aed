#!/usr/bin/env bash
# What the other scripts share: the Debian packages each needs, by purpose,
# a function that installs those that are missing, and one that configures and
# builds a preset. The same names serve Debian 12 and 13 (but for one package
# that only 12 needs). Sourced, it installs nothing by itself.
set -euo pipefail

QUILLBROOK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# To build the programs, their man pages and icons.
QUILLBROOK_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev libxcb-shm0-dev
  libwayland-dev libwayland-bin wayland-protocols libavformat-dev libavcodec-dev libavutil-dev scdoc librsvg2-bin
)
# To run the window: Qt's Wayland platform plugin, with which Qt runs natively
# on a Wayland desktop (crisp at fractional scales) and falls back to X11
# wherever there is no Wayland; and the font of its label.
QUILLBROOK_RUN_PACKAGES=(qt6-wayland fonts-dejavu-core)
# To show it where there is no display, and take its picture.
QUILLBROOK_VIRTUAL_DISPLAY_PACKAGES=(xvfb xauth xdotool imagemagick)
# To build and run the tests: the test frameworks, the displays and desktops
# the end-to-end tests start, and the tools that check what is installed.
QUILLBROOK_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev x11-utils python3 python3-xlib procps dbus-daemon dbus-x11 python3-dbusmock
  xscreensaver xscreensaver-data-extra weston sway grim
  openbox wmctrl x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy
  appstream desktop-file-utils libglib2.0-bin man-db fish zsh ffmpeg
  kwin-wayland plasma-workspace plasma-desktop kactivitymanagerd xwayland xterm python3-dbus
)
# Plasma 5 (Debian 12's) runs on Qt 5, whose Wayland platform is a package of
# its own; Debian 13's Plasma 6 needs none beside Qt 6's.
if grep -qs '^VERSION_ID="12"' /etc/os-release; then
  QUILLBROOK_TEST_PACKAGES+=(qtwayland5)
fi
# The static checks.
QUILLBROOK_LINT_PACKAGES=(clang-format clang-tidy cppcheck)

quillbrook_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

quillbrook_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # A mirror caught mid-sync fails the update of one list; the packages may
  # still be had from the lists at hand, so only the install decides.
  quillbrook_sudo apt-get update -qq || echo "apt-get update failed; installing from the package lists at hand" >&2
  quillbrook_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quillbrook_build PRESET [CMAKE_ARGUMENT...]
quillbrook_build() {
  local preset=$1
  shift
  (cd "$QUILLBROOK_ROOT" && cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset")
}
