#!/usr/bin/env bash
# Checks the Debian packages of one build (build.sh package) with Debian's own tools, then runs what
# they install from a temporary root, as a user of the installed packages would. Given a second
# build of the same sources (another clone, path, time), its binary packages must be the same bytes.
#   check-package.sh BUILD_DIR [SECOND_BUILD_DIR]
set -uo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] && [ -d "$1" ] || { echo "usage: $0 BUILD_DIR [SECOND_BUILD_DIR]" >&2; exit 2; }
dir=$(realpath "$1")
again=${2:+$(realpath "$2")}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

changes=("$dir"/zelvador_*.changes)
[ ${#changes[@]} -eq 1 ] && [ -f "${changes[0]}" ] || { echo "FAIL: no one .changes file in $dir"; exit 1; }
changes=${changes[0]}
version=$(sed -n 's/^Version: //p' "$changes")
upstream=${version#*:}
upstream=${upstream%-*}
arch=$(dpkg --print-architecture)
packages=(zvtool zelvador zvtool-dbgsym zelvador-dbgsym)
deb_of() { echo "$dir/${1}_${version#*:}_$arch.deb"; }
echo "Version: $version"
for file in "$dir/zelvador_${version#*:}.dsc" $(for p in "${packages[@]}"; do deb_of "$p"; done); do
    [ -f "$file" ] || fail "the build lacks $(basename "$file")"
    grep -qF " $(basename "$file")" "$changes" || fail "$(basename "$changes") does not list $(basename "$file")"
done

step "lintian: the source package and each binary package"
# Infos stay visible; a warning or an error fails (the overrides in debian/ say why each is there).
lintian_root=()
[ "$(id -u)" -eq 0 ] && lintian --help 2>&1 | grep -q -- --allow-root && lintian_root=(--allow-root)
expect_status 0 lintian "${lintian_root[@]}" --fail-on error,warning --display-info "$changes"

step "source package"
# It holds the committed files and nothing else: no build folder, no file left untracked.
dpkg-source -x "$dir/zelvador_${version#*:}.dsc" "$work/source" >/dev/null || fail "dpkg-source -x"
comm -3 <(cd "$work/source" && find . -type f ! -path './.pc/*' | sed 's|^\./||' | sort) \
    <(git -C "$source_dir" ls-tree -r --name-only HEAD | sort) >"$work/source-difference"
[ -s "$work/source-difference" ] && fail "the source package and the last commit differ: $(head -5 "$work/source-difference")"
echo "$(find "$work/source" -type f | wc -l) files, as in the last commit"

step "contents"
root=$work/root
for p in "${packages[@]}"; do
    dpkg-deb -x "$(deb_of "$p")" "$work/$p" || fail "dpkg-deb -x $p"
    dpkg-deb -x "$(deb_of "$p")" "$root" || fail "dpkg-deb -x $p"
    [ "$(dpkg-deb -f "$(deb_of "$p")" Version)" = "$version" ] || fail "$p is not of the version $version"
done
has() {
    local p=$1
    shift
    for path in "$@"; do
        [ -e "$work/$p/$path" ] || fail "the package $p lacks /$path"
    done
}
has zvtool usr/bin/zvtool usr/share/man/man1/zvtool.1.gz usr/share/bash-completion/completions/zvtool \
    usr/share/zsh/vendor-completions/_zvtool usr/share/fish/vendor_completions.d/zvtool.fish \
    usr/share/doc/zvtool/copyright usr/share/doc/zvtool/changelog.Debian.gz
has zelvador usr/bin/zelvador usr/share/applications/zelvador.desktop \
    usr/share/icons/hicolor/32x32/apps/zelvador.png usr/share/icons/hicolor/64x64/apps/zelvador.png \
    usr/share/icons/hicolor/128x128/apps/zelvador.png usr/share/icons/hicolor/256x256/apps/zelvador.png \
    usr/share/icons/hicolor/16x16/apps/zelvador.png usr/share/icons/hicolor/scalable/apps/zelvador.svg \
    usr/share/metainfo/example.zelvador.database.metainfo.xml \
    usr/share/mime/packages/zelvador.xml usr/share/man/man1/zelvador.1.gz usr/share/doc/zelvador/copyright \
    usr/share/doc/zelvador/changelog.Debian.gz
# dpkg refuses to install two packages that hold the same file.
shared=$(comm -12 <(cd "$work/zvtool" && find . -type f | sort) <(cd "$work/zelvador" && find . -type f | sort))
[ -z "$shared" ] || fail "zvtool and zelvador both hold: $shared"

step "dependencies"
# The names of a Depends field, without versions and alternatives.
names_of() { dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/[[:space:]]//g' | sed '/^$/d' | sort -u; }
for p in "${packages[@]}"; do
    echo "$p: $(dpkg-deb -f "$(deb_of "$p")" Depends)"
done
# zvtool runs where no display is: the C and C++ runtimes, Qt Core and zlib, nothing else.
for name in $(names_of "$(deb_of zvtool)"); do
    case $name in
    libc6 | libgcc-s1 | libstdc++6 | libqt6core6 | zlib1g) ;;
    libqt6* | libgl* | libegl* | libx* | libfontconfig* | libfreetype*)
        fail "zvtool depends on $name, a library of the window: only Qt Core and zlib belong there" ;;
    *) fail "zvtool depends on $name: only Qt Core and zlib belong there" ;;
    esac
done
for p in zvtool zelvador; do
    for library in libc6 libqt6core6 zlib1g; do
        names_of "$(deb_of $p)" | grep -qx "$library" || fail "$p does not depend on $library"
    done
done
for library in libqt6widgets6 libqt6gui6; do
    names_of "$(deb_of zelvador)" | grep -qx "$library" || fail "zelvador does not depend on $library"
done
for pair in "zelvador zvtool" "zvtool-dbgsym zvtool" "zelvador-dbgsym zelvador"; do
    set -- $pair
    dpkg-deb -f "$(deb_of "$1")" Depends | tr ',' '\n' | grep -qx " *$2 (= $version)" ||
        fail "$1 does not depend on $2 (= $version)"
done

step "compiler flags and debugging symbols"
# Every compile and link line of the build carries Debian's flags, and no -O3 of CMake's Release
# comes after them (-ffile-prefix-map names each build's own folder, so it is left out).
expected=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
expected+=" $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
expected_link=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
log=$dir/build.log
compiles=$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ .* -c ' "$log")
links=$(grep -E '^\[[0-9]+/[0-9]+\] : && /usr/bin/c\+\+ ' "$log")
[ -n "$compiles" ] && [ -n "$links" ] || fail "no compile or link lines in $log"
for flag in $expected; do
    [[ $flag == -ffile-prefix-map=* ]] && continue
    missing=$(grep -cvF -- " $flag " <<<"$compiles")
    [ "$missing" -eq 0 ] || fail "$missing compile lines lack $flag"
done
for flag in $expected_link; do
    missing=$(grep -cvF -- " $flag " <<<"$links")
    [ "$missing" -eq 0 ] || fail "$missing link lines lack $flag"
done
grep -qE -- ' -O([03s]|fast) ' <<<"$compiles" && fail "compile lines with another -O than Debian's -O2"
echo "$(wc -l <<<"$compiles") compile lines and $(wc -l <<<"$links") link lines with Debian's flags"
for p in zvtool zelvador; do
    binary=$work/$p/usr/bin/$p
    id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *//p')
    debug=$work/$p-dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    sections=$(readelf -S -W "$binary")
    grep -qE ' \.(debug_info|symtab) ' <<<"$sections" && fail "/usr/bin/$p is not stripped"
    [ -n "$id" ] && [ -f "$debug" ] || { fail "$p-dbgsym lacks the symbols of /usr/bin/$p (build id '$id')"; continue; }
    readelf -S -W "$debug" 2>/dev/null | grep -q ' \.debug_info ' || fail "$debug holds no debugging information"
    # The flags each unit was compiled with, as the compiler wrote them into the symbols.
    producers=$(readelf --debug-dump=info --dwarf-depth=1 "$debug" 2>/dev/null |
        sed -n 's/.*DW_AT_producer.*: \(GNU C++.*\)/\1/p' | sort -u)
    [ -n "$producers" ] || fail "$debug names no compiler"
    grep -vqE -- ' -O2( |$)' <<<"$producers" && fail "$p has units compiled without -O2: $producers"
    grep -vqF -- '-fstack-protector-strong' <<<"$producers" && fail "$p has units without -fstack-protector-strong"
    readelf -h "$binary" | grep -q 'Type: *DYN' || fail "/usr/bin/$p is not position-independent"
    readelf -l -W "$binary" | grep -q GNU_RELRO || fail "/usr/bin/$p has no RELRO segment"
    readelf -d "$binary" | grep -qE 'BIND_NOW|FLAGS_1.* NOW' || fail "/usr/bin/$p is not linked with -z now"
    echo "$p: stripped, symbols in $p-dbgsym (build id $id), compiled by: $producers"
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
types=$work/types
cp "$source_dir/examples/zelvador.zdb" "$types/sample.zdb"
cp "$source_dir/examples/zelvador.zdb" "$types/version-2"
cp "$source_dir/tests/fixtures/version0-one-record.zdb" "$types/version-0"
# Version 1: the magic, a count of 1, then a record of CD 3, category 2, the name "Old", no other
# texts, size 4, memory 0 and disc 2; once with the zero fourth byte, once with a blank.
record='\3\0\0\0\2\3\0\0\0Old\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0'
printf "RW1\\0\\1\\0\\0\\0$record" >"$types/version-1"
printf "RW1 \\1\\0\\0\\0$record" >"$types/version-1-blank-fourth-byte"
printf 'RW2\0\0\0\0\0' >"$types/version-2-empty"
printf 'RW1 is how this note begins, on the CD box.\n' >"$types/text-beginning-RW1"
printf 'RXK notes\nsecond line\n' >"$types/text-beginning-RXK"
printf 'RW2 is how this line of text begins\n' >"$types/text-beginning-RW2"
printf 'RW1 ' >"$types/text-only-RW1"
content_type() {
    XDG_DATA_HOME=$work/no-data XDG_DATA_DIRS=$mime_root gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for file in "$types"/*; do
    name=$(basename "$file")
    expected=$mime_type
    [[ $name == text-* ]] && expected=text/plain
    type=$(content_type "$file")
    echo "$name: $type"
    [ "$type" = "$expected" ] || fail "$name has the type '$type', not $expected"
done

step "appstreamcli validate --no-net"
expect_status 0 appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

step "zvtool and zelvador from the packages"
zvtool=$root/usr/bin/zvtool
for option in --version -V; do
    out=$("$zvtool" $option)
    status=$?
    [ $status -eq 0 ] || fail "zvtool $option exited with $status"
    [ "$out" = "zvtool $upstream" ] || fail "zvtool $option printed '$out', not 'zvtool $upstream'"
done
out=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/zelvador" --version)
status=$?
[ $status -eq 0 ] || fail "zelvador --version exited with $status"
[ "$out" = "zelvador $upstream" ] || fail "zelvador --version printed '$out', not 'zelvador $upstream'"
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

step "bash, zsh and fish completion from the package"
expect_status 0 "$source_dir/tests/packaging/completion-test.sh" "$root/usr/share/bash-completion/completions/zvtool"
expect_status 0 "$source_dir/tests/packaging/zsh-completion-test.sh" "$root/usr/share/zsh/vendor-completions/_zvtool"
expect_status 0 "$source_dir/tests/packaging/fish-completion-test.sh" \
    "$root/usr/share/fish/vendor_completions.d/zvtool.fish"

if [ -n "$again" ]; then
    step "reproducible: the binary packages of $again"
    for p in "${packages[@]}"; do
        first=$(deb_of "$p")
        second=$again/$(basename "$first")
        if [ ! -f "$second" ]; then
            fail "the second build lacks $(basename "$first")"
        elif cmp -s "$first" "$second"; then
            echo "$(basename "$first"): the same $(stat -c %s "$first") bytes"
        else
            fail "$(basename "$first") differs between the two builds"
            diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -20
            mkdir -p "$work/again/$p"
            dpkg-deb -x "$second" "$work/again/$p"
            diff -rq "$work/$p" "$work/again/$p" | head -20
        fi
    done
fi

if [ $failures -ne 0 ]; then
    echo "package-check: $failures check(s) failed"
    exit 1
fi
echo "package-check: all checks passed"
