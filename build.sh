#!/usr/bin/env bash
# Builds Zelvador Database and runs it or its tests; installs the Debian packages the build needs.
#   ./build.sh run        build, then start the program in examples/
#   ./build.sh test       build, then run every test
#   ./build.sh hardening  sanitizer build with all tests, then a short run of every fuzz target
#   ./build.sh tidy       clang-tidy (.clang-tidy) over the production code; any finding fails
#   ./build.sh bench      build and run the benchmarks
#   ./build.sh package        Release build in build-package/, then the Debian package of it
#   ./build.sh package-check  the package, then Debian's checks of it and a run of what it installs
# Environment: JOBS (parallel build jobs, default: the number of processors); ZV_WERROR=ON makes every
# compiler warning an error (CI sets it).
set -euo pipefail

cd "$(dirname "$0")"
root=$(pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
werror=${ZV_WERROR:-OFF}
export ZV_WERROR=$werror

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang-format fonts-dejavu-core python3)
# The tests make their CD images with xorriso; the completion tests need bash-completion, zsh and fish.
test_packages=(xorriso bash-completion zsh fish)
hardening_packages=(clang-14 libclang-rt-14-dev llvm-14)
tidy_packages=(clang-tidy-14)
# Without a display the window runs on a virtual one; a window manager there, and the tools to
# drive and photograph the window, to look at it as a user does.
run_packages=(xvfb xauth openbox xdotool imagemagick)
# Whole-process timings and peak memory; the window's start on a virtual display; SQLite, the
# anchor a user would pick instead of a kept index.
bench_packages=(hyperfine time xvfb sqlite3)
# Building the .deb (dpkg-shlibdeps, hardening flags) and checking it; the file type is checked
# in a MIME database of its own (update-mime-database) through GIO's detection (gio).
package_packages=(dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion shared-mime-info
                  libglib2.0-bin)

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

# A Release build with Debian's hardening flags, packaged by CPack into build-package/zelvador_*.deb.
build_package() {
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    local cxxflags ldflags
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    rm -f "$root"/build-package/zelvador_*.deb
    configure_and_build "$root/build-package" -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
    (cd "$root/build-package" && cpack -G DEB)
}

# The compile commands of a configured tree are all clang-tidy needs; the version header comes with them.
run_tidy() {
    cmake -S "$root" -B "$root/build-tidy" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF >/dev/null
    run-clang-tidy-14 -quiet -j "$jobs" -p "$root/build-tidy" \
        "^$root/(platform|text|catalogue|menuimport|core|tools|widgets|dialogs|app)/"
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
    install_packages "${packages[@]}" "${package_packages[@]}"
    build_package
    ;;
package-check)
    install_packages "${packages[@]}" "${package_packages[@]}"
    build_package
    "$root/packaging/check-package.sh" "$root"/build-package/zelvador_*.deb
    ;;
*)
    echo "usage: $0 run|test|hardening|tidy|bench|package|package-check" >&2
    exit 2
    ;;
esac
