#!/usr/bin/env bash
# Checks a built zelvador .deb with Debian's own tools, then runs what it installs from a
# temporary root, as a user of the installed package would.
#   check-package.sh PACKAGE.deb
set -uo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
step() { echo "== $*"; }

# Runs a command and fails unless it exits with exactly the status given.
expect_status() {
    local expected=$1
    shift
    "$@"
    local status=$?
    [ $status -eq "$expected" ] || fail "$* exited with $status, not $expected"
    return 0
}

step "lintian $(basename "$deb")"
# Warnings stay visible; only errors fail (the deliberate warnings are listed in the README).
lintian_root=()
[ "$(id -u)" -eq 0 ] && lintian --help 2>&1 | grep -q -- --allow-root && lintian_root=(--allow-root)
expect_status 0 lintian "${lintian_root[@]}" --fail-on error --display-info "$deb"

step "contents"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Version: $version"
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6widgets6 zlib1g; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library"
done
for path in usr/bin/zelvador usr/bin/zvtool usr/share/applications/zelvador.desktop \
    usr/share/icons/hicolor/32x32/apps/zelvador.png usr/share/icons/hicolor/64x64/apps/zelvador.png \
    usr/share/icons/hicolor/128x128/apps/zelvador.png usr/share/metainfo/example.zelvador.database.metainfo.xml \
    usr/share/mime/packages/zelvador.xml usr/share/man/man1/zelvador.1.gz usr/share/man/man1/zvtool.1.gz \
    usr/share/bash-completion/completions/zvtool usr/share/doc/zelvador/copyright \
    usr/share/doc/zelvador/changelog.gz; do
    [ -e "$root/$path" ] || fail "the package lacks /$path"
done

step "desktop-file-validate"
expect_status 0 desktop-file-validate "$root/usr/share/applications/zelvador.desktop"

step "file type of catalogues"
# The package's MIME entry beside the system's own, in a database of its own: a catalogue is
# known by its suffix and, named otherwise, by its first bytes; other files keep their types.
mime_type=application/x-zelvador-catalogue
grep -q "^MimeType=.*$mime_type;" "$root/usr/share/applications/zelvador.desktop" ||
    fail "the desktop entry does not name $mime_type"
grep -q '^Exec=zelvador %f$' "$root/usr/share/applications/zelvador.desktop" ||
    fail "the desktop entry does not pass the file: Exec=zelvador %f"
mime_root=$work/mime-data
mkdir -p "$mime_root/mime/packages" "$work/types"
cp "$root/usr/share/mime/packages/zelvador.xml" /usr/share/mime/packages/freedesktop.org.xml "$mime_root/mime/packages/"
XDG_DATA_DIRS=$mime_root expect_status 0 update-mime-database "$mime_root/mime"
cp "$source_dir/examples/zelvador.zdb" "$work/types/sample.zdb"
cp "$source_dir/examples/zelvador.zdb" "$work/types/catalogue-without-suffix"
printf 'RXK\0\0\0\0\0' >"$work/types/version-0"
printf 'RW1\0\0\0\0\0' >"$work/types/version-1"
printf 'RW2 is how this line of text begins\n' >"$work/types/text-beginning-RW2"
content_type() {
    XDG_DATA_HOME=$work/no-data XDG_DATA_DIRS=$mime_root gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for name in sample.zdb catalogue-without-suffix version-0 version-1 text-beginning-RW2; do
    expected=$mime_type
    [ "$name" = text-beginning-RW2 ] && expected=text/plain
    type=$(content_type "$work/types/$name")
    echo "$name: $type"
    [ "$type" = "$expected" ] || fail "$name has the type '$type', not $expected"
done

step "appstreamcli validate --no-net"
expect_status 0 appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

step "zvtool from the package"
zvtool=$root/usr/bin/zvtool
out=$("$zvtool" --version)
status=$?
[ $status -eq 0 ] || fail "zvtool --version exited with $status"
[ "$out" = "zvtool $version" ] || fail "zvtool --version printed '$out', not 'zvtool $version'"
sample=$source_dir/examples/zelvador.zdb
out=$("$zvtool" info "$sample")
status=$?
printf '%s\n' "$out"
[ $status -eq 0 ] || fail "zvtool info $sample exited with $status"
# The sample's titles are on CDs 3, 9, 10, 12 and 100.
[ "$(printf '%s\n' "$out" | sed -n '1p;3,$p' | tr '\n' ,)" = \
    "version: 2,labels: 5,Zelvador 03,Zelvador 09,Zelvador 10,Zelvador 100,Zelvador 12," ] ||
    fail "zvtool info $sample printed other lines than expected"
expect_status 2 "$zvtool" info "$work/missing.zdb" 2>/dev/null

step "man -l"
for page in zvtool zelvador; do
    file=$root/usr/share/man/man1/$page.1.gz
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $page: $warnings"
    text=$(MANWIDTH=80 MANPAGER=cat man -l "$file")
    status=$?
    [ $status -eq 0 ] || fail "man -l $page exited with $status"
    printf '%s\n' "$text" | grep -q "^NAME" || fail "man -l $page shows no NAME section"
    printf '%s\n' "$text" | head -4
done

step "bash completion from the package"
expect_status 0 "$source_dir/tests/packaging/completion-test.sh" "$root/usr/share/bash-completion/completions/zvtool"

if [ $failures -ne 0 ]; then
    echo "package-check: $failures check(s) failed"
    exit 1
fi
echo "package-check: all checks passed"
