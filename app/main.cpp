#include "CodePageCheck.h"
#include "CommandLine.h"
#include "Translations.h"
#include "WindowSettings.h"
#include "ZelvadorApplication.h"
#include "core/StartRead.h"
#include "dialogs/Unit2.h"
#include "dialogs/UpdateDlg.h"
#include "dialogs/about.h"
#include "dialogs/confirm.h"
#include "dialogs/search.h"
#include "widgets/AppInfo.h"
#include "zelvador1.h"

#include <QFileInfo>
#include <QIcon>
#include <QThread>
#include <memory>

namespace {

// The dialog forms made at start-up stay hidden for the whole run: every command makes a
// fresh dialog of its own. Kept on purpose: the program has always made these five at start-up,
// after the main window, and a form's construction may be relied on to have run once.
struct StartUpDialogs {
    std::unique_ptr<TOKBottomDlg> okBottomDlg;
    std::unique_ptr<TTUpdateDlg> updateDlg;
    std::unique_ptr<TConfirmDlg> confirmDlg;
    std::unique_ptr<TMyAbout> myAbout;
    std::unique_ptr<TDlgScript> dlgScript;
};

void describeApplication() {
    QApplication::setApplicationName(QString::fromUtf8(zv::appinfo::kTitle));
    QApplication::setOrganizationName(QString::fromUtf8(zv::appinfo::kOrganisation));
    QApplication::setApplicationVersion(QString::fromLatin1(zv::appinfo::kFileVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(zv::appinfo::kDesktopFileName));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(zv::appinfo::kIconPath)));
}

// The file the window opens at start, chosen as it chooses: the one named, zelvador.zdb in the
// working directory, the last one opened.
QString startFile(const QString& named) {
    if (!named.isEmpty())
        return named;
    if (QFileInfo(QStringLiteral("zelvador.zdb")).isFile())
        return QStringLiteral("zelvador.zdb");
    return zv::remembered::recentFiles().value(0);
}

} // namespace

int main(int argc, char** argv) {
    if (const auto answered = zv::answerInformationOptions(argc, argv))
        return *answered;
    int usageStatus = 0;
    const auto request = zv::readStartRequest(argc, argv, usageStatus);
    if (!request)
        return usageStatus;
    // Qt takes the first thread that touches it for the main thread: this one, before the start
    // read's thread makes its first QFile.
    QThread::currentThread();
    // The catalogue the window will show is read while Qt starts.
    const zv::StartRead startRead(startFile(request->file));
    zv::ZelvadorApplication application(argc, argv);
    zv::installTranslations(application);
    zv::installOwnTranslation(application);
    if (!zv::codePageUsable())
        return 1;
    std::unique_ptr<TForm1> form1;
    StartUpDialogs dialogs;
    bool created = false;
    zv::runGuarded([&] {
        describeApplication();
        form1 = std::make_unique<TForm1>();
        dialogs.okBottomDlg = std::make_unique<TOKBottomDlg>();
        dialogs.updateDlg = std::make_unique<TTUpdateDlg>(nullptr, QString());
        dialogs.confirmDlg = std::make_unique<TConfirmDlg>(nullptr, QString());
        dialogs.myAbout = std::make_unique<TMyAbout>();
        dialogs.dlgScript = std::make_unique<TDlgScript>(nullptr, QString(), std::string_view());
        created = true;
    });
    if (!created)
        return 0;
    form1->setFileToOpen(request->file);
    form1->show();
    return application.exec();
}
