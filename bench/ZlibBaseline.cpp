// The yardstick of a menu import as a whole process: decompress the menu's zlib payloads with
// zlib and write a file of the saved catalogue's size with fsync, nothing else.
//   zvbaseline payloads --entries N [--titles K] [--seed S] OUT   (once, before timing)
//   zvbaseline run PAYLOADS SIZE OUT                               (the timed process)
#include "Generate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for one decompressed payload; a longer one makes uncompress fail and run return 1.
constexpr uLongf kPayloadLimit = 64000;
constexpr std::size_t kWriteChunk = 1 << 20;

int usage() {
    std::fputs("usage: zvbaseline payloads --entries N [--titles K] [--seed S] OUT\n"
               "       zvbaseline run PAYLOADS SIZE OUT\n",
               stderr);
    return 2;
}

// The compressed payloads of the menu `zvgen menu` makes with the same options, each after
// its length (4 bytes, little-endian).
int writePayloads(int argc, char** argv) {
    // Stays -1 unless --entries is given, so that 0 entries remains a valid request.
    int entries = -1;
    int titles = 0;
    std::uint64_t seed = 1;
    const char* out = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--entries" && i + 1 < argc)
            entries = std::atoi(argv[++i]);
        else if (arg == "--titles" && i + 1 < argc)
            titles = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            out = argv[i];
    }
    if (entries < 0 || !out)
        return usage();
    std::FILE* file = std::fopen(out, "wb");
    if (!file)
        return 1;
    for (const zvgen::StoredEntry& entry : zvgen::generateMenuEntries(entries, titles, seed)) {
        // Entries stored as they are give zlib no work and are left out.
        if (!entry.compressed)
            continue;
        const auto size = std::uint32_t(entry.bytes.size());
        // Lowest byte first, whatever the machine: a size of 300 (0x12c) is written as 2c 01 00
        // 00, which run puts together again.
        const unsigned char length[4] = {std::uint8_t(size), std::uint8_t(size >> 8),
                                         std::uint8_t(size >> 16), std::uint8_t(size >> 24)};
        std::fwrite(length, 1, 4, file);
        std::fwrite(entry.bytes.constData(), 1, size, file);
    }
    // fclose writes out what stdio still holds, so its result counts towards the exit code too.
    return std::fclose(file) == 0 ? 0 : 1;
}

std::vector<unsigned char> readFile(const char* path) {
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    unsigned char chunk[1 << 16];
    // The count fread returns, not the chunk size, is appended, so a partly filled chunk adds only
    // the bytes read.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

int run(const char* payloads, const char* sizeText, const char* out) {
    const std::vector<unsigned char> bytes = readFile(payloads);
    std::vector<Bytef> decompressed(kPayloadLimit);
    std::size_t at = 0;
    // The check below keeps the position from passing the end, so the unsigned difference cannot
    // wrap. Fewer than 4 bytes left hold no length and end the loop.
    while (bytes.size() - at >= 4) {
        // The top byte is made unsigned first, since a value of 128 or more shifted by 24 does not
        // fit an int.
        const std::uint32_t size =
            bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t(bytes[at + 3]) << 24;
        at += 4;
        if (size > bytes.size() - at)
            return 1;
        uLongf length = kPayloadLimit;
        if (uncompress(decompressed.data(), &length, bytes.data() + at, size) != Z_OK)
            return 1;
        at += size;
    }
    const int file = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return 1;
    const std::vector<char> chunk(kWriteChunk, 'x');
    // write may take less than asked, so the count goes by its result. A size of 3 000 000 goes
    // out as two chunks of 1 048 576 and one of 902 848 when each write is complete.
    for (long long left = std::atoll(sizeText); left > 0;) {
        const ssize_t written =
            write(file, chunk.data(), std::size_t(std::min<long long>(left, kWriteChunk)));
        if (written <= 0)
            return 1;
        left -= written;
    }
    // fsync comes first, as it needs the open descriptor, and puts the wait for the disk into the
    // measured process.
    return fsync(file) == 0 && close(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "payloads") == 0)
        return writePayloads(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "run") == 0)
        return run(argv[2], argv[3], argv[4]);
    return usage();
}
