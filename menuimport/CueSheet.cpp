#include "CueSheet.h"

#include "platform/Errors.h"
#include "platform/Utf8Text.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace zv {

namespace {

constexpr std::uint64_t kFramesPerSecond = 75;
constexpr std::uint64_t kSecondsPerMinute = 60;
// Longer than any disc (99 minutes), short enough that no time can overflow.
constexpr std::uint64_t kMinuteLimit = 999;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TrackMode {
    std::string_view name;
    std::uint64_t frameSize;
    // The data offset inside a frame, for the modes whose sectors we read.
    std::optional<std::uint64_t> dataOffset;
};

// Modes without a data offset are listed too: their frame sizes are needed to measure the bytes
// that lie before a data track in the same file.
constexpr std::array<TrackMode, 10> kModes = {{
    {"MODE1/2352", kRawSectorSize, kRawMode1DataOffset},
    {"MODE2/2352", kRawSectorSize, kRawMode2DataOffset},
    {"MODE1/2048", kSectorSize, 0},
    {"AUDIO", kRawSectorSize, std::nullopt},
    {"CDG", 2448, std::nullopt},
    {"MODE2/2048", kSectorSize, std::nullopt},
    {"MODE2/2324", 2324, std::nullopt},
    {"MODE2/2336", kMode2SectorSize, std::nullopt},
    {"CDI/2336", kMode2SectorSize, std::nullopt},
    {"CDI/2352", kRawSectorSize, std::nullopt},
}};

// file indexes Sheet::files and mode points into kModes. line is that of the TRACK command, kept
// for errors that layoutOf finds after the text has been read.
struct Track {
    std::size_t file = 0;
    const TrackMode* mode = nullptr;
    // In frames from the start of its file: the first index given, and index 1.
    std::optional<std::uint64_t> firstIndex;
    std::optional<std::uint64_t> index1;
    // Starts at 0 for each track, so order between tracks is not checked until layoutOf.
    std::uint64_t lastIndex = 0;
    int line = 0;
};

struct File {
    std::string name;
    bool binary = false;
};

class Failure {
public:
    explicit Failure(const QString& sheetName) : shownName(codepage::escapeControls(sheetName)) {}
    [[noreturn]] void at(int line, const char* reason) const {
        throw ReaderError(
            QCoreApplication::translate("MenuReader", "The cue sheet %1 is damaged at line %2: %3")
                .arg(shownName)
                .arg(line)
                .arg(QLatin1String(reason)),
            QCoreApplication::translate("MenuReader", "File Error"));
    }
    QString shownName;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words of a line; a word in double quotes may hold blanks.
std::vector<std::string_view> wordsOf(std::string_view line) {
    // The words are views into the sheet's text and live no longer than it does.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            // An unclosed quote takes the rest of the line; an empty pair of quotes still yields
            // an empty word, which the FILE check refuses.
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

// Accepts one to three decimal digits up to limit, leading zeros included; the length cap keeps
// the value below 1000.
std::optional<std::uint64_t> digits(std::string_view text, std::uint64_t limit) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value <= limit ? std::optional(value) : std::nullopt;
}

// "mm:ss:ff" in frames.
std::optional<std::uint64_t> frames(std::string_view time) {
    const std::size_t first = time.find(':');
    // Without a first colon npos is passed on, because npos + 1 would wrap to 0 and search from
    // the start.
    const std::size_t second = first == std::string_view::npos ? first : time.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto minutes = digits(time.substr(0, first), kMinuteLimit);
    const auto seconds = digits(time.substr(first + 1, second - first - 1), kSecondsPerMinute - 1);
    const auto frame = digits(time.substr(second + 1), kFramesPerSecond - 1);
    if (!minutes || !seconds || !frame)
        return std::nullopt;
    // For example, "00:12:00" is (0 * 60 + 12) * 75 + 0 = 900 frames.
    return (*minutes * kSecondsPerMinute + *seconds) * kFramesPerSecond + *frame;
}

const TrackMode* modeNamed(std::string_view name) {
    const auto mode = std::find_if(kModes.begin(), kModes.end(),
                                   [&](const TrackMode& m) { return sameLetters(m.name, name); });
    return mode == kModes.end() ? nullptr : &*mode;
}

struct Sheet {
    std::vector<File> files;
    std::vector<Track> tracks;
};

// Tools end lines with CR LF, LF or CR alone.
std::size_t nextLine(std::string_view text, std::size_t end) {
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
        return end + 2;
    return end + 1;
}

// The FILE as a path inside the sheet's folder. A sheet made on another machine may name its
// file by an absolute path there (with / or \, or a drive letter); such a name, and one that
// climbs out with "..", is taken by its last component, so nothing outside the folder is read.
std::optional<std::string> pathInFolder(std::string_view name) {
    std::vector<std::string_view> parts;
    bool leaves = name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':');
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("/\\", at), name.size());
        const std::string_view part = name.substr(at, end - at);
        at = end + 1;
        if (part == "..") {
            if (parts.empty())
                leaves = true;
            else
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    const std::size_t last = name.find_last_of("/\\");
    const std::string_view lastPart = last == std::string_view::npos ? name : name.substr(last + 1);
    if (lastPart.empty() || lastPart == "." || lastPart == "..")
        return std::nullopt;
    if (leaves)
        return std::string(lastPart);
    std::string path;
    for (const std::string_view part : parts)
        path.append(path.empty() ? "" : "/").append(part);
    return path;
}

Sheet readSheet(std::string_view text, const Failure& failure) {
    Sheet sheet;
    int lineNumber = 0;
    int lastNumber = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::vector<std::string_view> words = wordsOf(text.substr(at, end - at));
        at = nextLine(text, end);
        ++lineNumber;
        if (words.empty())
            continue;
        const std::string_view command = words[0];
        if (sameLetters(command, "FILE")) {
            auto path = words.size() < 2 || words[1].empty() ? std::nullopt : pathInFolder(words[1]);
            if (!path)
                failure.at(lineNumber, "a FILE without a file name");
            sheet.files.push_back(
                File{std::move(*path), words.size() > 2 && sameLetters(words[2], "BINARY")});
        } else if (sameLetters(command, "TRACK")) {
            if (sheet.files.empty())
                failure.at(lineNumber, "a TRACK before any FILE");
            if (sheet.tracks.size() == std::size_t(kCueTrackLimit))
                failure.at(lineNumber, "more than 99 tracks");
            const auto number = words.size() > 1 ? digits(words[1], kCueTrackLimit) : std::nullopt;
            if (!number || int(*number) <= lastNumber)
                failure.at(lineNumber, "a track number that is not 1 to 99, each above the one before");
            const TrackMode* mode = words.size() > 2 ? modeNamed(words[2]) : nullptr;
            if (mode == nullptr)
                failure.at(lineNumber, "a track mode that is not known");
            lastNumber = int(*number);
            sheet.tracks.push_back(
                Track{sheet.files.size() - 1, mode, std::nullopt, std::nullopt, 0, lineNumber});
        } else if (sameLetters(command, "INDEX")) {
            if (sheet.tracks.empty() || sheet.tracks.back().file != sheet.files.size() - 1)
                failure.at(lineNumber, "an INDEX outside a track");
            const auto number = words.size() > 1 ? digits(words[1], 99) : std::nullopt;
            const auto time = words.size() > 2 ? frames(words[2]) : std::nullopt;
            if (!number || !time)
                failure.at(lineNumber, "an INDEX that is not nn mm:ss:ff");
            Track& track = sheet.tracks.back();
            if (track.lastIndex > *time)
                failure.at(lineNumber, "an INDEX before the one above it");
            track.lastIndex = *time;
            if (!track.firstIndex)
                track.firstIndex = *time;
            if (*number == 1)
                track.index1 = *time;
        }
    }
    return sheet;
}

// Byte positions in the data track's file: every track of that file before it counts with its
// own frame size (the time before the file's first track with that track's); the next track of
// the file ends it.
TrackLayout layoutOf(const Sheet& sheet, std::vector<Track>::const_iterator data, const Failure& failure) {
    // trackStart is the byte position of startFrame, and frameSize applies from there up to the
    // next track's first index.
    std::uint64_t trackStart = 0;
    std::uint64_t startFrame = 0;
    std::uint64_t frameSize = 0;
    for (auto track = sheet.tracks.begin(); track != data; ++track) {
        if (track->file != data->file || !track->firstIndex)
            continue;
        if (frameSize == 0)
            frameSize = track->mode->frameSize;
        if (*track->firstIndex < startFrame)
            failure.at(track->line, "a track that begins before the track above it");
        trackStart += (*track->firstIndex - startFrame) * frameSize;
        startFrame = *track->firstIndex;
        frameSize = track->mode->frameSize;
    }
    if (frameSize == 0)
        frameSize = data->mode->frameSize;
    // index1 must be set on entry, since it is dereferenced here even when firstIndex exists;
    // ParseCueSheet checks it beforehand.
    const std::uint64_t dataFirst = data->firstIndex.value_or(*data->index1);
    if (dataFirst < startFrame)
        failure.at(data->line, "a track that begins before the track above it");
    TrackLayout layout;
    layout.frameSize = data->mode->frameSize;
    layout.dataOffset = *data->mode->dataOffset;
    // For example, a CDG track from frame 0, then MODE1/2352 data with INDEX 00 at frame 750 and
    // INDEX 01 at 900, gives 750 * 2448 + 150 * 2352 = 2188800.
    layout.start =
        trackStart + (dataFirst - startFrame) * frameSize + (*data->index1 - dataFirst) * layout.frameSize;
    const auto next = std::find_if(std::next(data), sheet.tracks.end(), [&](const Track& track) {
        return track.file == data->file && track.firstIndex.has_value();
    });
    // The end is the next track's first index, which leaves that track's pregap out. With no later
    // indexed track in the file, layout.end keeps its default.
    if (next != sheet.tracks.end()) {
        if (*next->firstIndex < *data->index1)
            failure.at(next->line, "a track that begins before the track above it");
        layout.end = layout.start + (*next->firstIndex - *data->index1) * layout.frameSize;
    }
    return layout;
}

} // namespace

CueDataTrack ParseCueSheet(ByteView sheetBytes, const QString& shownName) {
    const Failure failure(shownName);
    std::string_view text(reinterpret_cast<const char*>(sheetBytes.all().data()),
                          std::size_t(sheetBytes.size()));
    // A byte-order mark, as some editors and tools write one before UTF-8 text.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (text.find('\0') != std::string_view::npos)
        failure.at(1, "a zero byte, which no sheet holds");
    const Sheet sheet = readSheet(text, failure);
    const auto data = std::find_if(sheet.tracks.begin(), sheet.tracks.end(),
                                   [](const Track& track) { return track.mode->dataOffset.has_value(); });
    if (data == sheet.tracks.end())
        throw ReaderError(QCoreApplication::translate("MenuReader", "The cue sheet %1 names no data track")
                              .arg(failure.shownName),
                          QCoreApplication::translate("MenuReader", "File Error"));
    if (!data->index1)
        failure.at(data->line, "a data track without INDEX 01");
    if (!sheet.files[data->file].binary)
        failure.at(data->line, "a data track in a FILE that is not BINARY");
    return CueDataTrack{sheet.files[data->file].name, layoutOf(sheet, data, failure)};
}

} // namespace zv
