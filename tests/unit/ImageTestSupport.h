#pragma once

// Shared by the CD image tests: a folder of images made at test time from our own menus.

#include "ImageWriter.h"
#include "MenuTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace menutest {

class ImageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (IsoImage({{"menu95.exe", PayloadFromLines({"NAME:x"})}}).isEmpty())
            GTEST_SKIP() << "xorriso is needed to make the images";
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QString iso(const QString& name, const ImageFiles& files, const QStringList& options = {}) {
        return file(name, IsoImage(files, options));
    }
    // Raw sectors in STEM.bin and their sheet STEM.cue, which names the BIN beside it; the
    // sheet's path.
    QString binCue(const QString& stem, const QByteArray& image, RawMode mode) {
        file(stem + ".bin", RawSectors(image, mode));
        return file(stem + ".cue", CueSheet(QFileInfo(stem).fileName() + ".bin", mode));
    }
    QTemporaryDir dir;
};

} // namespace menutest
