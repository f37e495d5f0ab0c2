#!/usr/bin/env bash
# The window as a screen reader sees it: the program on a virtual display of its own, with the
# accessibility bus, and its AT-SPI tree walked by atspi_tree.py.
#   atspi-tree.sh ZELVADOR SOURCE_DIR
set -uo pipefail
program=$(realpath "${1:?usage: atspi-tree.sh ZELVADOR SOURCE_DIR}")
source_dir=${2:?usage: atspi-tree.sh ZELVADOR SOURCE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python holds pyatspi (python3-pyatspi), whatever python3 comes first on the path.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! command -v Xvfb >/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "needs Xvfb, dbus, at-spi2-core and python3-pyatspi (./build.sh test installs them)"
    exit 77
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cp "$source_dir/examples/zelvador.zdb" "$work/"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -1 "$work/display")
[ "$display" != ":" ] || { echo "Xvfb did not start"; exit 1; }

inside() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 0.5
    (cd "$work" && exec "$program") &
    local shown=$!
    "$python" "$here/atspi_tree.py"
    local status=$?
    kill "$shown" 2>/dev/null
    wait "$shown" 2>/dev/null
    return $status
}
export -f inside
export DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 HOME=$work XDG_CACHE_HOME=$work/cache \
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work program python here work
dbus-run-session -- bash -c inside 2> >(grep -v 'dbus-daemon\|QStandardPaths\|SpiRegistry' >&2)
