#include "AppInfo.h"
#include "ZelvadorApplication.h"
#include "dialogs/Unit2.h"
#include "dialogs/about.h"
#include "zelvador1.h"

#include <QIcon>

int main(int argc, char** argv) {
    zv::ZelvadorApplication application(argc, argv);
    zv::runGuarded([] {
        QApplication::setApplicationName(QString::fromUtf8(zv::appinfo::kTitle));
        QApplication::setApplicationVersion(QString::fromLatin1(zv::appinfo::kFileVersion));
        QApplication::setDesktopFileName(QString::fromLatin1(zv::appinfo::kDesktopFileName));
        QApplication::setWindowIcon(QIcon(QString::fromLatin1(zv::appinfo::kIconPath)));
    });

    // The main form first, then the dialog forms, which stay hidden for the whole run:
    // every command makes a fresh dialog of its own.
    std::unique_ptr<TForm1> form1;
    zv::runGuarded([&] { form1 = std::make_unique<TForm1>(); });
    if (!form1)
        return 0;
    // TODO(dlg): TOKBottomDlg, TTUpdateDlg and TConfirmDlg are created here once they exist.
    std::unique_ptr<TMyAbout> myAbout;
    std::unique_ptr<TDlgScript> dlgScript;
    zv::runGuarded([&] {
        myAbout = std::make_unique<TMyAbout>();
        dlgScript = std::make_unique<TDlgScript>(nullptr, QString(), std::string_view());
    });

    form1->show();
    return application.exec();
}
