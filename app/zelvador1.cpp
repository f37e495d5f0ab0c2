#include "zelvador1.h"

#include "LeftBackupNotice.h"
#include "WindowPrompts.h"
#include "WindowSettings.h"
#include "ZelvadorApplication.h"
#include "catalogue/Database.h"
#include "core/BrowsingState.h"
#include "core/CatalogueDocument.h"
#include "core/Commands.h"
#include "core/TitleListModel.h"
#include "dialogs/about.h"
#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "widgets/AppInfo.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <utility>

namespace {

const QString kDefaultFile = QStringLiteral("zelvador.zdb");

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), openDocument(new zv::CatalogueDocument(this)),
      browsing(new zv::BrowsingState(*openDocument, this)) {
    createLayout();
    prompts = std::make_unique<WindowPrompts>(*this);
    commands = std::make_unique<zv::Commands>(*openDocument, *browsing, *prompts);
    setAcceptDrops(true);
    connectHandlers();
    connectSplitter();
    ZVDataList->setFocus();
    FormCreate();
    showTitleCount();
    fillRecentMenu();
    restoreWindowState();
}

TForm1::~TForm1() = default;

void TForm1::setStatusText(const QString& text, bool paintNow) {
    StatusPanel->setText(text);
    // repaint draws at once instead of waiting for the event loop, so the text shows even while
    // the calling handler is still working.
    if (paintNow)
        StatusBar1->repaint();
}

void TForm1::connectHandlers() {
    const auto bind = [this](void (TForm1::*handler)()) {
        return [this, handler] { zv::runGuarded([&] { (this->*handler)(); }); };
    };
    // Another catalogue, or its records moved: the state has listed it for "All"; the selector anew.
    connect(browsing, &zv::BrowsingState::catalogueReplaced, this, &TForm1::FillCdSelector);
    connect(browsing, &zv::BrowsingState::filterChanged, this, &TForm1::showFilterState);
    connect(openDocument, &zv::CatalogueDocument::changed, this, &TForm1::showFileInTitle);
    connect(OpenRecent1, &QMenu::aboutToShow, this, &TForm1::fillRecentMenu);
    connect(&commands->context, &zv::CommandContext::fileUsed, this, &TForm1::rememberFile);
    // The actions are the one place the commands' enabled state is kept.
    connect(&commands->context, &zv::CommandContext::saveOffered, this, [this] {
        Save1->setEnabled(true);
        SaveAs1->setEnabled(true);
    });
    connect(zvselect, &QComboBox::activated, this,
            [this](int entry) { zv::runGuarded([&] { zvselectChange(entry); }); });
    connect(ZVDataList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!selectingRow)
            zv::runGuarded([&] { ZVDataListClick(); });
    });
    for (QCheckBox* box : {CheckGame, CheckAppl, CheckVar})
        connect(box, &QCheckBox::clicked, this, bind(&TForm1::CheckClick));
    connect(CheckSearch, &QCheckBox::clicked, this, bind(&TForm1::CheckSearchClick));
    // Every rebuild of the list is a reset of its model: row 0 selected, its details shown.
    connect(titleModel, &zv::TitleListModel::rowsReset, this, [this] {
        zv::runGuarded([this] { SelectFirstRow(); });
        showTitleCount();
    });

    connect(Open1, &QAction::triggered, this, bind(&TForm1::Open1Click));
    connect(SpeedButton1, &QToolButton::clicked, this, bind(&TForm1::Open1Click));
    connect(Save1, &QAction::triggered, this, bind(&TForm1::Save1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, bind(&TForm1::Save1Click));
    connect(SaveAs1, &QAction::triggered, this, bind(&TForm1::SaveAs1Click));
    connect(Exit1, &QAction::triggered, this, bind(&TForm1::Exit1Click));
    connect(SpeedButton3, &QToolButton::clicked, this, bind(&TForm1::Exit1Click));
    connect(Import1, &QAction::triggered, this, bind(&TForm1::Import1Click));
    connect(Export1, &QAction::triggered, this, bind(&TForm1::Export1Click));
    connect(Findtitle1, &QAction::triggered, this, bind(&TForm1::Findtitle1Click));
    connect(Findindescription1, &QAction::triggered, this, bind(&TForm1::Findindescription1Click));
    connect(Script1, &QAction::triggered, this, bind(&TForm1::Script1Click));
    connect(CdOverview1, &QAction::triggered, this, bind(&TForm1::CdOverview1Click));
    connect(About1, &QAction::triggered, this, bind(&TForm1::About1Click));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        fitToClientArea(static_cast<QResizeEvent*>(event)->size());
    // The resize is only observed here: passing it on lets the central widget still receive it.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Still being built until the status bar is there.
    if (event->type() != QEvent::FontChange || !StatusBar1)
        return;
    // Once the controls have their new fonts too.
    QTimer::singleShot(0, this, [this] {
        layoutForFont();
        resize(size().expandedTo(minimumSizeHint()));
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce || event->spontaneous())
        return;
    shownOnce = true;
    // Moved to another screen, the window fits it, once the move that took it there is done.
    if (const QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &TForm1::followScreen, Qt::QueuedConnection);
    fitToScreen();
    const QScreen* screen = this->screen();
    if (screen && !geometryRestored)
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    // The window is painted first; a large catalogue then loads under the busy cursor.
    openingPending = true;
}

void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!std::exchange(openingPending, false))
        return;
    // Queued, so that the painted window reaches the screen before the file is read.
    QTimer::singleShot(0, this, [this] {
        // The window manager's frame is known only now that the window is on the screen.
        fitToScreen();
        zv::runGuarded([this] { FormShow(); });
        startUpDone = true;
    });
}

void TForm1::FormCreate() {}

void TForm1::FormShow() {
    showLeftBackups(this);
    if (!fileToOpen.isEmpty()) {
        OpenDatabase(QDir::toNativeSeparators(QFileInfo(fileToOpen).absoluteFilePath()));
        return;
    }
    // A FIFO of that name is not waited on: Open then names it as no regular file.
    QFile probe;
    if (zv::OpenRegularFile(probe, kDefaultFile) != zv::RegularFile::Refusal::CannotOpen) {
        probe.close();
        // The full working directory, whatever its length.
        OpenDatabase(QDir::toNativeSeparators(QDir::current().absoluteFilePath(kDefaultFile)));
        return;
    }
    // Started from the desktop's menu, in the home folder: the catalogue of the last run.
    const QString last = zv::remembered::recentFiles().value(0);
    if (currentFileName().isEmpty() && !last.isEmpty() && QFileInfo(last).isFile()) {
        OpenDatabase(QDir::toNativeSeparators(last));
        return;
    }
    zv::showMessageBox(this, {QCoreApplication::translate(
                                  "TForm1", "Zelvador database file not found.\nPlease locate the file by "
                                            "selecting Open from the file menu."),
                              QCoreApplication::translate("TForm1", "Zelvador Database Error"),
                              QMessageBox::Warning, QMessageBox::Ok});
}

// "a.zdb* — Zelvador Database": the file's name, a star for unsaved changes; no file, no name.
void TForm1::showFileInTitle() {
    const QString& path = currentFileName();
    const QString title = QString::fromUtf8(zv::appinfo::kTitle);
    setWindowFilePath(path);
    // Unsaved changes without a file show as well, under a name that is no file's.
    if (path.isEmpty() && !isModified()) {
        setWindowTitle(title);
        setWindowModified(false);
        return;
    }
    const QString shown =
        path.isEmpty() ? QCoreApplication::translate("TForm1", "Untitled") : QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("%1[*] \u2014 %2").arg(shown, title));
    setWindowModified(isModified());
}

void TForm1::ReplaceCatalogue(std::unique_ptr<zv::ZVDatabase> replacement) {
    openDocument->replace(std::move(replacement));
}

const zv::ZVDatabase& TForm1::catalogue() const {
    return openDocument->catalogue();
}

const QString& TForm1::currentFileName() const {
    return openDocument->fileName();
}

std::int32_t TForm1::currentCdFilter() const {
    return browsing->cdFilter();
}

bool TForm1::isModified() const {
    return openDocument->isModified();
}

void TForm1::About1Click() {
    // exec runs its own event loop until the box closes, so this local object outlives its use and
    // is destroyed before its parent window.
    TMyAbout box(this);
    box.exec();
}
