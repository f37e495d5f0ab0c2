#!/usr/bin/env bash
# Builds Zelvador Database and runs it or its tests; installs the Debian packages the build needs.
#   ./build.sh run        build, then start the program in examples/
#   ./build.sh test       build, then run every test
#   ./build.sh hardening  sanitizer build with all tests, then a short run of every fuzz target
#   ./build.sh tidy       clang-tidy (.clang-tidy) over the production code; any finding fails
#   ./build.sh bench      build and run the benchmarks
#   ./build.sh translations  lupdate rewrites translations/*.ts from the sources (after a text changed)
#   ./build.sh package        the Debian source and binary packages (debian/), in build-package/
#   ./build.sh package-check  the packages (without the tests), built twice to compare, then Debian's
#                             checks of them and a run of what they install
# Environment: JOBS (parallel build jobs, default: the number of processors); ZV_WERROR=ON makes every
# compiler warning an error (CI sets it).
set -euo pipefail

cd "$(dirname "$0")"
root=$(pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
werror=${ZV_WERROR:-OFF}
export ZV_WERROR=$werror

packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang-format fonts-dejavu-core python3)
# The tests make their CD images with xorriso; the completion tests need bash-completion, zsh and fish;
# the window's tree as a screen reader sees it is walked over the accessibility bus (AT-SPI).
# Qt's own German words (qt6-translations-l10n) are tried beside the window's.
test_packages=(xorriso bash-completion zsh fish at-spi2-core python3-pyatspi dbus xvfb xauth
               qt6-translations-l10n)
hardening_packages=(clang-14 libclang-rt-14-dev llvm-14)
tidy_packages=(clang-tidy-14)
# Without a display the window runs on a virtual one; a window manager there, and the tools to
# drive and photograph the window, to look at it as a user does: under GNOME's platform theme, and
# on Wayland (weston's headless backend and its screenshooter, Qt's Wayland platform).
run_packages=(xvfb xauth openbox xdotool imagemagick qt6-gtk-platformtheme weston qt6-wayland)
# Whole-process timings and peak memory; the window's start on a virtual display; SQLite, the
# anchor a user would pick instead of a kept index.
bench_packages=(hyperfine time xvfb sqlite3)
# Building the packages (debian/control's Build-Depends are the lists above, test ones included)
# and checking them; the file type is checked in a MIME database of its own (update-mime-database)
# through GIO's detection (gio); the second build's other time zone needs tzdata.
package_packages=(dpkg-dev debhelper git xz-utils tzdata file lintian desktop-file-utils appstream man-db
                  bash-completion zsh fish shared-mime-info libglib2.0-bin)

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR="$werror" "$@"
    cmake --build "$dir" -j "$jobs"
}

# The Debian packages of the committed sources, built in a clone under $1 so that nothing untracked
# (build folders, notes) enters them; the results land in $1. The rest of the arguments go to
# dpkg-buildpackage.
build_debian_packages() {
    local out=$1
    shift
    if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
        echo "Note: the packages are built from the last commit; uncommitted changes are not in them." >&2
    fi
    rm -rf "$out"
    mkdir -p "$out"
    local clone version upstream
    clone=$out/clone
    git clone -q "$root" "$clone"
    version=$(dpkg-parsechangelog -l "$clone/debian/changelog" -S Version)
    upstream=${version%-*}
    mv "$clone" "$out/zelvador-$upstream"
    clone=$out/zelvador-$upstream
    if [ -n "${source_times:-}" ]; then
        find "$clone" -exec touch -h -d "$source_times" {} +
    fi
    # The upstream tarball beside it, made from the same commit without debian/.
    git -C "$clone" archive --format=tar --prefix="zelvador-$upstream/" HEAD -- . ':(exclude)debian' |
        xz -6 -T1 >"$out/zelvador_$upstream.orig.tar.xz"
    echo "Building the packages of zelvador $version in $clone (log: $out/build.log)"
    if ! (cd "$clone" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc "$@") >"$out/build.log" 2>&1; then
        tail -n 150 "$out/build.log"
        echo "dpkg-buildpackage failed: $out/build.log" >&2
        return 1
    fi
}

# The source package and the binary ones, the tests run in the build as a distribution runs them.
build_package() {
    build_debian_packages "$root/build-package" --build=source,binary
}

# The same packages with the tests left out of the build (CI runs them in ./build.sh test), then
# once more from another clone at another path, its files' times set back, under another time zone
# and umask: a reproducible build gives the same bytes. The second build runs a minute or more
# after the first one.
build_package_twice() {
    (
        export DEB_BUILD_OPTIONS=nocheck
        build_debian_packages "$root/build-package" --build=source,binary --build-profiles=nocheck
        umask 0002
        export TZ=Pacific/Auckland
        source_times='2001-02-03 04:05:06 UTC'
        build_debian_packages "$root/build-package/again/other-path" --build=binary --build-profiles=nocheck
    )
}

# The compile commands of a configured tree are all clang-tidy needs; the version header comes with them.
run_tidy() {
    cmake -S "$root" -B "$root/build-tidy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF >/dev/null
    run-clang-tidy-14 -quiet -j "$jobs" -p "$root/build-tidy" \
        "^$root/(platform|text|catalogue|format|menuimport|core|tools|widgets|dialogs|app)/"
}

run_program() {
    cd "$root/examples"
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec "$root/build/bin/zelvador"
    fi
    echo "No DISPLAY or WAYLAND_DISPLAY: starting the window on a virtual display (xvfb-run -a)." >&2
    exec xvfb-run -a "$root/build/bin/zelvador"
}

case "${1:-}" in
run)
    install_packages "${packages[@]}" "${run_packages[@]}"
    configure_and_build "$root/build"
    run_program
    ;;
test)
    install_packages "${packages[@]}" "${test_packages[@]}"
    configure_and_build "$root/build"
    ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
    ;;
hardening)
    install_packages "${packages[@]}" "${test_packages[@]}" "${hardening_packages[@]}"
    "$root/tests/fuzz/hardening.sh" "$root" "$jobs"
    ;;
tidy)
    install_packages "${packages[@]}" "${tidy_packages[@]}"
    run_tidy
    ;;
bench)
    install_packages "${packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"
    configure_and_build "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON -DZV_TESTS=OFF
    "$root/bench/run.sh" "$root/build-bench"
    ;;
package)
    install_packages "${packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
    build_package
    ls "$root"/build-package/*.deb "$root"/build-package/*.dsc
    ;;
translations)
    install_packages "${packages[@]}"
    # An existing build keeps its settings (a new ZV_WERROR would rebuild everything).
    if [ ! -f "$root/build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR="$werror" >/dev/null
    fi
    cmake --build "$root/build" --target update_translations
    ;;
package-check)
    install_packages "${packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
    build_package_twice
    "$root/packaging/check-package.sh" "$root/build-package" "$root/build-package/again/other-path"
    ;;
*)
    echo "usage: $0 run|test|hardening|tidy|bench|translations|package|package-check" >&2
    exit 2
    ;;
esac
