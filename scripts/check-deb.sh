#!/bin/sh
# Checks the Debian package that `make deb` built in BUILD/package/: every
# command, document, question bank and manual page is in it, nothing lies
# outside /usr, its Depends name the shared libraries the program links,
# it recommends nec2c, and lintian finds no error in it.
#
#   scripts/check-deb.sh [BUILD]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
deb=$(ls -t "$build"/package/velmora_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "check-deb: no package in $build/package/" >&2; exit 1; }

failed=0
fail() {
  echo "check-deb: $*" >&2
  failed=1
}

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
has() {
  printf '%s\n' "$listing" | grep -qx "./$1" || fail "$deb lacks /$1"
}

commands=""
for source in src/shell/main.cpp tools/*.cpp; do
  case $source in
    src/shell/main.cpp) command=velmora ;;
    *) command=$(basename "$source" .cpp | tr _ -) ;;
  esac
  commands="$commands $command"
  has "usr/bin/$command"
  if [ -f "man/$command.1" ]; then has "usr/share/man/man1/$command.1.gz"; fi
done
for file in data/*; do has "usr/share/velmora/$(basename "$file")"; done
has usr/share/applications/velmora.desktop
has usr/share/doc/velmora/copyright
has usr/share/doc/velmora/changelog.Debian.gz
outside=$(printf '%s\n' "$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The libraries the commands link, as their dynamic sections name them.
depends=$(dpkg-deb -f "$deb" Depends)
needed=$(for command in $commands; do readelf -d "$build/$command"; done |
  sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
for library in portaudio sqlite3; do
  if printf '%s\n' "$needed" | grep -q "^lib$library"; then
    printf '%s\n' "$depends" | grep -q "lib$library" ||
      fail "a command links lib$library but Depends is: $depends"
  fi
done
[ "$(dpkg-deb -f "$deb" Recommends)" = nec2c ] || fail "Recommends is not nec2c"

if command -v lintian >/dev/null 2>&1; then
  # Warnings are reported; errors fail the check.
  lintian --fail-on error "$deb" || fail "lintian reports errors"
fi

[ "$failed" -eq 0 ] && echo "check-deb: $deb is complete ($(echo "$depends"))"
exit "$failed"
