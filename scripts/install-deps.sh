#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is
# missing. Runs apt-get as root (directly, or through sudo).
set -eu

PACKAGES="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev portaudio19-dev clang clang-format clang-tidy libclang-rt-dev
  libsqlite3-dev sqlite3 libzip-dev libpugixml-dev nec2c multimon-ng sox less
  dpkg-dev fakeroot lintian file"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
$SUDO apt-get install -y -q $missing
