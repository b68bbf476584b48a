#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12, and what the
# walks of walks/ drive the program with (xdotool, ImageMagick's import and convert, python3,
# xset for the key repeat, strace for a slow line's sends).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  g++ cmake ninja-build qt6-base-dev libqt6sql6-sqlite libqt6sql6-mysql libgl-dev libxcb1-dev qt6-translations-l10n \
  fonts-noto-cjk fonts-symbola googletest libgtest-dev libgmock-dev libbenchmark-dev \
  mariadb-server mariadb-client sqlite3 libsqlite3-dev poppler-utils xvfb xauth openbox \
  cups-client cups-daemon cups-ipp-utils cups-filters \
  xdotool imagemagick python3 x11-xserver-utils strace
