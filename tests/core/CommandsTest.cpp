// The window's commands without a window: each question answered by a script, each way out of it
// (every button, Esc, the close box) with what it leads to.
#include "core/Commands.h"
#include "catalogue/Database.h"
#include "core/BrowsingState.h"
#include "core/CatalogueDocument.h"
#include "core/Prompts.h"
#include "core/support/CoreFixture.h"
#include "platform/WriterLock.h"
#include <MenuWriter.h>

#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <variant>

using namespace zvtest;

namespace {

// How a message box is left: a button, or Esc, or its close box.
struct Escape {};
struct CloseBox {};
using BoxAnswer = std::variant<zv::Button, Escape, CloseBox>;

// Answers every question from its script, in order, and writes down what was asked and shown.
// A question without a scripted answer fails the test and is cancelled.
class ScriptedPrompts : public zv::Prompts {
public:
    std::deque<BoxAnswer> boxAnswers;
    std::deque<std::optional<zv::FileChoice>> fileAnswers;
    std::deque<int> updateAnswers;
    std::deque<zv::SaveAnswer> saveAnswers;
    std::deque<std::optional<QString>> findAnswers;
    std::function<void()> onWaiting;

    std::vector<zv::Message> boxes;
    std::vector<zv::FileRequest> fileRequests;
    QStringList questions;
    QStringList statuses;
    QStringList statusesAtQuestions;

    zv::Button showMessage(const zv::Message& message) override {
        boxes.push_back(message);
        if (boxAnswers.empty()) {
            ADD_FAILURE() << "unscripted box: " << message.text.toStdString();
            return zv::Button::None;
        }
        const BoxAnswer answer = take(boxAnswers);
        if (const auto* button = std::get_if<zv::Button>(&answer))
            return *button;
        // Esc and the close box give the escape button, or the only button there is.
        if (message.escapeButton != zv::Button::None)
            return message.escapeButton;
        return message.buttons.size() == 1 ? message.buttons.front() : zv::Button::None;
    }

    std::optional<zv::FileChoice> chooseFile(const zv::FileRequest& request) override {
        fileRequests.push_back(request);
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unscripted file dialog";
            return std::nullopt;
        }
        std::optional<zv::FileChoice> choice = take(fileAnswers);
        // The dialog itself refuses what its check refuses.
        if (choice && request.acceptCheck && !request.acceptCheck(choice->files.value(0)).isEmpty())
            return std::nullopt;
        return choice;
    }

    int askUpdate(const QString& question) override {
        questions << question;
        statusesAtQuestions << statuses.value(statuses.size() - 1);
        if (updateAnswers.empty()) {
            ADD_FAILURE() << "unscripted update question";
            return zv::kAnswerNoToAll;
        }
        return take(updateAnswers);
    }

    zv::SaveAnswer askSave(const QString& question) override {
        questions << question;
        if (saveAnswers.empty()) {
            ADD_FAILURE() << "unscripted save question";
            return zv::SaveAnswer::Closed;
        }
        return take(saveAnswers);
    }

    std::optional<QString> askFindText(const QString& shown) override {
        questions << QStringLiteral("find:") + shown;
        if (findAnswers.empty()) {
            ADD_FAILURE() << "unscripted Find Text dialog";
            return std::nullopt;
        }
        return take(findAnswers);
    }

    void showStatus(const QString& text, bool) override { statuses << text; }

    void whileWaiting() override {
        if (onWaiting)
            onWaiting();
    }

private:
    template <typename T> static T take(std::deque<T>& queue) {
        T front = std::move(queue.front());
        queue.pop_front();
        return front;
    }
};

zv::FileChoice file(const QString& path, const QString& filter = {}) {
    return zv::FileChoice{{path}, filter};
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document, the browsing state, the commands and their script, over a catalogue file of
// two titles in a folder of the test's own.
class CommandsTest : public ::testing::Test {
protected:
    CommandsTest() {
        writeCatalogue(*makeCatalogue({{.cd = 1, .name = "old1"}, {.cd = 2, .name = "old2"}}), catalogue);
        commands.open.openFile(catalogue);
    }

    // An import that leaves unsaved changes: a CD not held yet.
    void makeChanges() {
        ++changes;
        const QString menu = writeMenu(folder, {{QStringLiteral("ZV%1A").arg(100 + changes), {"new"}}},
                                       QStringLiteral("changes%1.exe").arg(changes));
        commands.import.importSources({menu});
        ASSERT_TRUE(document.isModified());
    }

    QTemporaryDir folder;
    const QString catalogue = folder.filePath(QStringLiteral("cat.zdb"));
    zv::CatalogueDocument document;
    zv::BrowsingState browsing{document};
    ScriptedPrompts prompts;
    zv::Commands commands{document, browsing, prompts};
    int changes = 0;
};

TEST_F(CommandsTest, TheSaveQuestionLetsChangesGoOnlyWhenTheyAreSavedOrGivenUp) {
    const struct {
        const char* name;
        zv::SaveAnswer answer;
        bool mayGo;
        bool written;
    } rows[] = {
        {"Yes", zv::SaveAnswer::Yes, true, true},
        {"No", zv::SaveAnswer::No, true, false},
        {"closed by Esc or the close box", zv::SaveAnswer::Closed, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        commands.open.openFile(catalogue);
        makeChanges();
        const QByteArray before = bytesOf(catalogue);
        prompts.saveAnswers = {row.answer};
        EXPECT_EQ(commands.save.changesMayGo(), row.mayGo);
        EXPECT_EQ(prompts.questions.back(), QStringLiteral("Database has changed, do you want to save ?"));
        EXPECT_EQ(bytesOf(catalogue) != before, row.written);
        EXPECT_EQ(document.isModified(), !row.written);
    }
    // Nothing unsaved: no question.
    commands.open.openFile(catalogue);
    prompts.questions.clear();
    EXPECT_TRUE(commands.save.changesMayGo());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(CommandsTest, OpenAsksForAFileThenAboutUnsavedChanges) {
    const QString other = folder.filePath(QStringLiteral("other.zdb"));
    writeCatalogue(*makeCatalogue({{.cd = 7, .name = "seven"}}), other);
    QSignalSpy used(&commands.context, &zv::CommandContext::fileUsed);
    // Cancelled: nothing asked, nothing opened.
    prompts.fileAnswers = {std::nullopt};
    commands.open.run();
    EXPECT_EQ(prompts.fileRequests.back().proposedName, catalogue);
    EXPECT_EQ(prompts.fileRequests.back().filters, QStringList{"Zelvador database files (*.zdb)"});
    EXPECT_EQ(document.fileName(), catalogue);
    // With changes and the question closed: the catalogue stays.
    makeChanges();
    prompts.fileAnswers = {file(other)};
    prompts.saveAnswers = {zv::SaveAnswer::Closed};
    commands.open.run();
    EXPECT_EQ(document.fileName(), catalogue);
    // No gives them up.
    prompts.fileAnswers = {file(other)};
    prompts.saveAnswers = {zv::SaveAnswer::No};
    commands.open.run();
    EXPECT_EQ(document.fileName(), other);
    EXPECT_EQ(recordNames(document.catalogue()), std::vector<std::string>{"seven"});
    EXPECT_EQ(used.count(), 1);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CommandsTest, OpenTellsWhatCouldNotBeRead) {
    const QString broken = folder.filePath(QStringLiteral("broken.zdb"));
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a catalogue at all");
    out.close();
    const struct {
        const char* name;
        QString path;
        QString start;
        zv::Icon icon;
    } rows[] = {
        {"not a catalogue", broken, "Database Read Error:\n", zv::Icon::Information},
        {"missing", folder.filePath(QStringLiteral("missing.zdb")), "Unable to open database file\n",
         zv::Icon::Warning},
        {"a folder", folder.path(), folder.path() + " is not a regular file", zv::Icon::Warning},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.boxes.clear();
        // The box has OK alone: Esc gives OK as well.
        prompts.boxAnswers = {Escape{}};
        commands.openRecent.run(row.path);
        ASSERT_EQ(prompts.boxes.size(), 1U);
        EXPECT_TRUE(prompts.boxes[0].text.startsWith(row.start)) << prompts.boxes[0].text.toStdString();
        EXPECT_EQ(prompts.boxes[0].caption, QStringLiteral("File Error"));
        EXPECT_EQ(prompts.boxes[0].icon, row.icon);
        EXPECT_EQ(document.catalogue().GetCount(), 0);
    }
}

TEST_F(CommandsTest, SaveGoesThroughTheSaveDialogWithoutAFile) {
    zv::CatalogueDocument document;
    zv::BrowsingState browsing{document};
    zv::Commands commands{document, browsing, prompts};
    commands.import.importSources({writeMenu(folder, {{"ZV003A", {"new3"}}})});
    ASSERT_TRUE(document.isModified());
    // Cancelled: nothing written, still unsaved.
    prompts.fileAnswers = {std::nullopt};
    EXPECT_FALSE(commands.save.run());
    EXPECT_TRUE(document.isModified());
    const QString chosen = folder.filePath(QStringLiteral("new.zdb"));
    prompts.fileAnswers = {file(chosen)};
    EXPECT_TRUE(commands.save.run());
    EXPECT_EQ(document.fileName(), chosen);
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(bytesOf(chosen).isEmpty());
    // Save As offers the name last chosen, Export the same name as an export.
    prompts.fileAnswers = {std::nullopt, std::nullopt};
    commands.saveAs.run();
    commands.exportCatalogue.run();
    EXPECT_EQ(prompts.fileRequests[2].proposedName, chosen);
    EXPECT_EQ(prompts.fileRequests[3].proposedName, folder.filePath(QStringLiteral("new.txt")));
}

// Another program wrote the file since it was read: Save As..., Replace, or Cancel (also Esc
// and the close box).
TEST_F(CommandsTest, AFileChangedByAnotherProgramIsReplacedOnlyWhenTheUserSaysSo) {
    const struct {
        const char* name;
        BoxAnswer answer;
        bool saved;
        bool asksForAName;
    } rows[] = {
        {"Replace", zv::Button::Yes, true, false},    {"Save As...", zv::Button::Save, false, true},
        {"Cancel", zv::Button::Cancel, false, false}, {"Esc", Escape{}, false, false},
        {"close box", CloseBox{}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        commands.open.openFile(catalogue);
        makeChanges();
        writeCatalogue(*makeCatalogue({{.cd = 9, .name = "theirs"}}), catalogue);
        const QByteArray theirs = bytesOf(catalogue);
        prompts.boxes.clear();
        prompts.fileRequests.clear();
        prompts.boxAnswers = {row.answer};
        if (row.asksForAName)
            prompts.fileAnswers = {std::nullopt};
        EXPECT_EQ(commands.save.run(), row.saved);
        ASSERT_EQ(prompts.boxes.size(), 1U);
        EXPECT_TRUE(prompts.boxes[0].text.endsWith(QStringLiteral(
            " was changed by another program since it was opened. Replace it with the catalogue "
            "shown here?")));
        EXPECT_EQ(prompts.boxes[0].escapeButton, zv::Button::Cancel);
        EXPECT_EQ(bytesOf(catalogue) != theirs, row.saved);
        EXPECT_EQ(prompts.fileRequests.size(), row.asksForAName ? 1U : 0U);
        // Another name is proposed: Enter must not write over their change.
        if (row.asksForAName) {
            EXPECT_EQ(prompts.fileRequests[0].proposedName, folder.filePath(QStringLiteral("cat (2).zdb")));
        }
    }
}

// The name proposed by Save As... in that question is one no file has; taken, it saves there.
TEST_F(CommandsTest, SaveAsFromTheChangedFileQuestionProposesAFreeNameBesideIt) {
    QFile(folder.filePath(QStringLiteral("cat (2).zdb"))).open(QIODevice::WriteOnly);
    QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("cat (3).zdb")));
    const QString free = folder.filePath(QStringLiteral("cat (4).zdb"));
    makeChanges();
    writeCatalogue(*makeCatalogue({{.cd = 9, .name = "theirs"}}), catalogue);
    const QByteArray theirs = bytesOf(catalogue);
    prompts.boxAnswers = {zv::Button::Save};
    prompts.fileAnswers = {file(free)};
    EXPECT_TRUE(commands.save.run());
    ASSERT_EQ(prompts.fileRequests.size(), 1U);
    EXPECT_EQ(prompts.fileRequests[0].proposedName, free);
    EXPECT_EQ(bytesOf(catalogue), theirs);
    EXPECT_FALSE(bytesOf(free).isEmpty());
    EXPECT_EQ(document.fileName(), free);
    EXPECT_FALSE(document.isModified());
}

// Another program holds the file's writer lock: Retry tries again, Cancel (and Esc) gives up.
TEST_F(CommandsTest, AFileBeingSavedByAnotherProgramOffersRetryAndCancel) {
    makeChanges();
    for (const BoxAnswer answer : {BoxAnswer(Escape{}), BoxAnswer(zv::Button::Retry)}) {
        std::optional<zv::WriterLock> theirs = zv::WriterLock::Take(catalogue);
        ASSERT_TRUE(theirs->held());
        prompts.boxes.clear();
        prompts.boxAnswers = {answer};
        // Once the box was answered, their save ends while ours waits.
        prompts.onWaiting = [&] {
            if (!prompts.boxes.empty())
                theirs.reset();
        };
        const bool retried = std::holds_alternative<zv::Button>(answer);
        EXPECT_EQ(commands.save.run(), retried);
        ASSERT_EQ(prompts.boxes.size(), 1U);
        EXPECT_TRUE(prompts.boxes[0].text.contains(QStringLiteral(" is being saved by another program.")));
        EXPECT_EQ(document.isModified(), !retried);
    }
}

TEST_F(CommandsTest, ExportWritesTheKindChosenAndNeverTheCatalogueItself) {
    const QString csv = folder.filePath(QStringLiteral("titles.csv"));
    prompts.fileAnswers = {file(csv, QStringLiteral("CSV files (*.csv)"))};
    commands.exportCatalogue.run();
    EXPECT_TRUE(bytesOf(csv).startsWith("CD"));
    // The CSV is offered first next time; the catalogue's own file is refused by the dialog.
    const QByteArray before = bytesOf(catalogue);
    prompts.fileAnswers = {file(catalogue)};
    commands.exportCatalogue.run();
    EXPECT_EQ(prompts.fileRequests.back().selectedFilter, QStringLiteral("CSV files (*.csv)"));
    EXPECT_EQ(prompts.fileRequests.back().defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(bytesOf(catalogue), before);
    EXPECT_TRUE(prompts.boxes.empty());
}

// Each answer of the update question, Esc and the close box (Yes to All) among them.
TEST_F(CommandsTest, TheUpdateQuestionDecidesWhatTheImportReplaces) {
    const QString menu =
        writeMenu(folder, {{"ZV001A", {"new1"}}, {"ZV002A", {"new2"}}, {"ZV004A", {"new4"}}});
    const struct {
        const char* name;
        int answer;
        int questions;
        std::vector<std::string> names;
    } rows[] = {
        {"Yes", zv::kAnswerYes, 2, {"new1", "new4", "old2"}},
        {"Yes to All", zv::kAnswerYesToAll, 1, {"new1", "new2", "new4"}},
        {"No", zv::kAnswerNo, 2, {"new4", "old1", "old2"}},
        {"No to All", zv::kAnswerNoToAll, 1, {"new4", "old1", "old2"}},
        {"Esc, the dialog's cancel button", 2, 1, {"new1", "new2", "new4"}},
        {"the close box, no result of its own", 0, 1, {"new1", "new2", "new4"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        commands.open.openFile(catalogue);
        prompts.questions.clear();
        // The second question, when it comes, is answered No.
        prompts.updateAnswers = {row.answer, zv::kAnswerNo};
        QSignalSpy offered(&commands.context, &zv::CommandContext::saveOffered);
        prompts.fileAnswers = {file(menu)};
        commands.import.run();
        EXPECT_EQ(prompts.questions.size(), row.questions);
        EXPECT_EQ(recordNames(document.catalogue()), row.names);
        EXPECT_EQ(offered.count(), 1);
        EXPECT_EQ(prompts.statuses.back(), QStringLiteral("Ready."));
    }
    EXPECT_EQ(prompts.fileRequests.back().proposedName, QStringLiteral("menu95.exe"));
}

TEST_F(CommandsTest, ImportTellsOnceWhichOfSeveralSourcesCouldNotBeRead) {
    const QString menu = writeMenu(folder, {{"ZV003A", {"new3"}}});
    const QString missing = folder.filePath(QStringLiteral("missing.exe"));
    // Cancelled: nothing happens.
    prompts.fileAnswers = {std::nullopt};
    commands.import.run();
    EXPECT_FALSE(document.isModified());
    // No box of the reader's for the missing source: the list at the end names it with its reason.
    prompts.boxAnswers = {Escape{}};
    prompts.fileAnswers = {zv::FileChoice{{menu, missing}, {}}};
    commands.import.run();
    ASSERT_EQ(prompts.boxes.size(), 1U);
    EXPECT_EQ(prompts.boxes[0].text,
              "These files could not be read and were not imported:\n" + missing + ": Unable to open file");
    EXPECT_EQ(prompts.boxes[0].buttons, (std::vector<zv::Button>{zv::Button::Ok, zv::Button::Cancel}));
    EXPECT_EQ(recordNames(document.catalogue()), (std::vector<std::string>{"new3", "old1", "old2"}));
}

// Several sources: the status names the source and entry while the question is up, then goes back;
// what a source that was read had to say comes in the one box at the end.
TEST_F(CommandsTest, ImportOfSeveralSourcesNamesWhatItAsksAboutAndTellsAtTheEnd) {
    const QString first = writeMenu(folder, {{"ZV003A", {"new3"}}}, QStringLiteral("a.exe"));
    const QString second =
        writeMenu(folder, {{"ZV001A", {"new1"}}, {"ZV002A", {"new2"}}}, QStringLiteral("b.exe"));
    prompts.updateAnswers = {zv::kAnswerNo, zv::kAnswerYes};
    commands.import.importSources({first, second});
    EXPECT_EQ(prompts.statusesAtQuestions,
              (QStringList{"Reading b.exe, entry 1 of 2", "Reading b.exe, entry 2 of 2"}));
    const qsizetype asked = prompts.statuses.indexOf(QStringLiteral("Reading b.exe, entry 1 of 2"));
    EXPECT_EQ(prompts.statuses.value(asked + 1), QStringLiteral("Importing resources from b.exe..."));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(recordNames(document.catalogue()), (std::vector<std::string>{"new2", "new3", "old1"}));

    using namespace zv::menuwriter;
    const QString damaged = folder.filePath(QStringLiteral("damaged.exe"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(BuildMenuExe(
        {TitleDataType({MenuEntryNode(QStringLiteral("ZV005A"),
                                      ZlibCompress(PayloadFromLines({"NAME:x", "<END>"})).chopped(4)),
                        MenuEntryNode(QStringLiteral("ZV006A"), PayloadFromLines({"NAME:six", "<END>"}))})}));
    file.close();
    const QString missing = folder.filePath(QStringLiteral("missing.exe"));
    prompts.boxAnswers = {zv::Button::Ok};
    commands.import.importSources({damaged, missing});
    ASSERT_EQ(prompts.boxes.size(), 1U);
    EXPECT_EQ(prompts.boxes[0].text,
              "These files could not be read and were not imported:\n" + missing +
                  ": Unable to open file\n\nThese files were read, with these messages:\n" + damaged +
                  ": Unable to decompress resource ZV005A");
}

TEST_F(CommandsTest, ImportFolderTakesEveryMenuOfTheFolder) {
    QTemporaryDir cds;
    writeMenu(cds, {{"ZV005A", {"five"}}}, QStringLiteral("a.exe"));
    writeMenu(cds, {{"ZV006A", {"six"}}}, QStringLiteral("b.exe"));
    commands.importFolder.run(cds.path());
    EXPECT_EQ(recordNames(document.catalogue()), (std::vector<std::string>{"five", "old1", "old2", "six"}));
}

TEST_F(CommandsTest, FindNarrowsTheListOrSaysNothingWasFound) {
    const struct {
        const char* name;
        zv::FindCommand& command;
        QString notFound;
        QString statusAfterCancel;
    } rows[] = {
        {"title", commands.findTitle, "Search string not found.", "before"},
        {"description", commands.findInDescription, "Searchstring not found.", " "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        browsing.endSearchResult();
        // Cancel, Esc or the close box of the Find Text dialog: no search.
        prompts.statuses = {QStringLiteral("before")};
        prompts.findAnswers = {std::nullopt};
        row.command.run();
        EXPECT_EQ(prompts.statuses.back(), row.statusAfterCancel);
        EXPECT_FALSE(browsing.isSearchResult());
        // No hit: the command's box, OK or Cancel alike.
        for (const BoxAnswer answer : {BoxAnswer(zv::Button::Ok), BoxAnswer(zv::Button::Cancel)}) {
            prompts.boxes.clear();
            prompts.boxAnswers = {answer};
            prompts.findAnswers = {QStringLiteral("zzz")};
            row.command.run();
            ASSERT_EQ(prompts.boxes.size(), 1U);
            EXPECT_EQ(prompts.boxes[0].text, row.notFound);
            EXPECT_EQ(prompts.boxes[0].caption, QStringLiteral("Search Result"));
            EXPECT_FALSE(browsing.isSearchResult());
        }
        // The dialog opens with the text last confirmed.
        EXPECT_EQ(prompts.questions.back(), QStringLiteral("find:zzz"));
    }
    prompts.findAnswers = {QStringLiteral("OLD2")};
    commands.findTitle.run();
    EXPECT_TRUE(browsing.isSearchResult());
    EXPECT_EQ(browsing.rows(), std::vector<std::int32_t>{1});
    EXPECT_EQ(prompts.statuses.mid(prompts.statuses.size() - 2),
              (QStringList{"Searching for \"OLD2\"...", " "}));
}

} // namespace
