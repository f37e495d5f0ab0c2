// What a CD image's passed-over executables are told as: one message for any number of them, its
// English (no translation installed) as it always read for one and for several.
#include "menuimport/PassedOver.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

zv::PassedOver passedOver(int count) {
    zv::PassedOver files;
    for (int i = 0; i < count; ++i)
        files.add(QStringLiteral("%1.EXE").arg(QChar(u'A' + i)), i == 0 ? 5 : 0);
    return files;
}

TEST(PassedOver, EnglishForOneAndForSeveral) {
    const struct {
        int count;
        const char* names;
        const char* verb;
    } rows[] = {
        {1, "A.EXE", "lies"},
        {2, "A.EXE and 1 other executable", "lie"},
        {3, "A.EXE and 2 other executables", "lie"},
        {4, "A.EXE and 3 other executables", "lie"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        const zv::PassedOver files = passedOver(row.count);
        EXPECT_TRUE(files.any());
        EXPECT_EQ(files.error(), 5);
        EXPECT_EQ(files.names().toStdString(), row.names);
        EXPECT_EQ(files.pastTheEnd(QStringLiteral("/cds/a.iso")).toStdString(),
                  std::string(row.names) + " in the CD image /cds/a.iso " + row.verb +
                      " past the image's end; passed over");
        EXPECT_EQ(files.unreadable(QStringLiteral("/cds/a.iso"), QStringLiteral(": Input/output error"))
                      .toStdString(),
                  std::string("Unable to read ") + row.names +
                      " from the CD image /cds/a.iso: Input/output error; passed over");
    }
    EXPECT_FALSE(zv::PassedOver().any());
}

// Names and paths go in whole: a percent sign or a control character in them is no marker.
TEST(PassedOver, NamesAndPathsAreTakenAsTheyAre) {
    zv::PassedOver files;
    files.add(QStringLiteral("%2%1\n.EXE"));
    files.add(QStringLiteral("B.EXE"));
    EXPECT_EQ(files.pastTheEnd(QStringLiteral("/cds/%1.iso")).toStdString(),
              "%2%1\\x0A.EXE and 1 other executable in the CD image /cds/%1.iso lie past the image's end; "
              "passed over");
}

} // namespace
