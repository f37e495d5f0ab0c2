#!/usr/bin/env bash
# Fails when system calls or headers of one operating system appear in the program's code outside
# its per-system files (*_unix.cpp, *_win.cpp, *_mac.cpp): the rest goes through platform/System.h.
# Comments may name them. Tests and benchmarks may use the system they run on.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(platform text catalogue format menuimport core tools widgets dialogs app)
pattern='\b(memccpy|sync_file_range|mremap|fork|waitpid|geteuid|fstatat|readdir|opendir|st_mtim|st_ctim|st_mtimespec|posix_fallocate|fcntl|pread|pwrite|fsync|fdatasync|flock|ftruncate|mmap|madvise|isatty|_isatty|_commit|STDIN_FILENO|O_RDONLY|O_CLOEXEC|S_ISREG|ioctl)\b|#include <(unistd|fcntl|io|windows)\.h>|#include <(sys|linux)/|__linux__|_WIN32|__APPLE__'
existing=()
for folder in "${folders[@]}"; do
    [ -d "$folder" ] && existing+=("$folder")
done
found=$(grep -rnE --include='*.cpp' --include='*.h' --exclude='*_unix.cpp' --exclude='*_win.cpp' \
            --exclude='*_mac.cpp' "$pattern" "${existing[@]}" | grep -vE '^[^:]+:[0-9]+:\s*//' || true)
if [ -n "$found" ]; then
    echo "System code outside the per-system files:"
    echo "$found"
    exit 1
fi
