#!/bin/sh
# The build's own set-up: configuring without libvterm stops with the name
# of the package to install, and `make -j` configures only once the
# packages are in. Usage: build_setup_test.sh SOURCE_DIR
set -u
src=$1
tmp=$(mktemp -d /tmp/velmora-build-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# Not the make or the build this test runs under.
unset MAKEFLAGS MFLAGS MAKELEVEL
failed=0

# 1. No libvterm: pkg-config finds no package at all.
mkdir "$tmp/no-pc"
if PKG_CONFIG_LIBDIR="$tmp/no-pc" PKG_CONFIG_PATH="" \
  cmake -S "$src" -B "$tmp/no-vterm" >"$tmp/configure.log" 2>&1; then
  echo "FAIL: configuring without libvterm succeeded"
  failed=1
elif ! grep -q "libvterm-dev" "$tmp/configure.log"; then
  echo "FAIL: configuring without libvterm does not name libvterm-dev:"
  cat "$tmp/configure.log"
  failed=1
fi

# 2. make -j: the configure step waits for the packages. A stand-in cmake
# refuses to configure before the stand-in package step has finished.
mkdir "$tmp/bin"
cat >"$tmp/bin/cmake" <<STANDIN
#!/bin/sh
case "\$1" in
  --build) exit 0 ;;
esac
if [ ! -f "$tmp/deps-done" ]; then
  echo "configured before the packages were installed" >&2
  exit 3
fi
mkdir -p "$tmp/b" && touch "$tmp/b/CMakeCache.txt"
STANDIN
chmod +x "$tmp/bin/cmake"
if ! PATH="$tmp/bin:$PATH" make -C "$src" -j4 build BUILD="$tmp/b" \
  DEPS="sleep 1 && touch $tmp/deps-done" >"$tmp/make.log" 2>&1; then
  echo "FAIL: make -j build configured before deps:"
  cat "$tmp/make.log"
  failed=1
fi

exit $failed
