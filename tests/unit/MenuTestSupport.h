#pragma once

// Shared by the menu reader's tests: walks of assembled files and small menu data builders.

#include "MenuWriter.h"
#include "menuimport/MenuData.h"
#include "menuimport/MenuExe.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

namespace menutest {

using namespace zv::menuwriter;

// One finished title of menu data.
inline QList<QByteArray> titleLines(const QByteArray& name, const QByteArray& description = "About it.") {
    return {"NAME:" + name, "DESC:", description, "<END>"};
}

// The bytes of a QByteArray as the reader and the parser take them.
inline std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

inline QByteArray titlesPayload(const QList<QByteArray>& names) {
    QList<QByteArray> lines;
    for (const QByteArray& name : names)
        lines << titleLines(name);
    return PayloadFromLines(lines);
}

// What a walk did, in one comparable text: "ok" or "no .rsrc", then per entry
// "NAME:plain:SIZE", "NAME:zlib:SIZE", "NAME:failed" or "NAME:outside" (its data is not in the
// file), and every message as "[caption: text]".
inline std::string walkSummary(const QByteArray& file) {
    const zv::ByteView view(bytesOf(file).data(), std::uint64_t(file.size()));
    std::string summary;
    zv::MenuReader reader(view, [&](const QString& text, const QString& caption) {
        summary += " [" + caption.toStdString() + ": " + text.toStdString() + "]";
    });
    try {
        reader.VisitMenuEntries([&](const zv::MenuEntry& entry) {
            const auto payload = reader.MenuPayload(entry);
            summary += " " + entry.name + ":";
            if (!entry.dataInFile)
                summary += "outside";
            else if (payload)
                summary += std::string(payload->compressed ? "zlib:" : "plain:") +
                           std::to_string(payload->bytes.size());
            else
                summary += "failed";
        });
    } catch (const zv::ReaderError& failure) {
        return "no .rsrc [" + failure.caption().toStdString() + ": " + failure.text().toStdString() + "]" +
               summary;
    }
    return "ok" + summary;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace menutest
