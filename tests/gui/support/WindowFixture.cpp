#include "WindowFixture.h"

#include "catalogue/Database.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace zvtest {

QObject* findControl(const QObject& form, const QString& name, const QMetaObject& type) {
    for (QObject* found : form.findChildren<QObject*>(name)) {
        if (!type.cast(found))
            continue;
        bool inDialog = false;
        for (const QObject* up = found->parent(); up && up != &form; up = up->parent())
            inDialog = inDialog || qobject_cast<const QDialog*>(up);
        if (!inDialog)
            return found;
    }
    ADD_FAILURE() << "the window has no " << type.className() << " named " << name.toStdString();
    return nullptr;
}

Controls::Controls(const TForm1& form)
    : Panel1(control<QToolBar>(form, "Panel1")), SpeedButton1(control<QToolButton>(form, "SpeedButton1")),
      SpeedButton2(control<QToolButton>(form, "SpeedButton2")),
      SpeedButton3(control<QToolButton>(form, "SpeedButton3")),
      zvselect(control<QComboBox>(form, "zvselect")), ZVDataList(control<QListView>(form, "ZVDataList")),
      GroupBox1(control<QGroupBox>(form, "GroupBox1")), CheckGame(control<QCheckBox>(form, "CheckGame")),
      CheckAppl(control<QCheckBox>(form, "CheckAppl")), CheckVar(control<QCheckBox>(form, "CheckVar")),
      CheckSearch(control<QCheckBox>(form, "CheckSearch")), GroupBox2(control<QGroupBox>(form, "GroupBox2")),
      Label1(control<QLabel>(form, "Label1")), Label3(control<QLabel>(form, "Label3")),
      Label4(control<QLabel>(form, "Label4")), Label5(control<QLabel>(form, "Label5")),
      Label6(control<QLabel>(form, "Label6")), Label7(control<QLabel>(form, "Label7")),
      TxtCD(control<QLabel>(form, "TxtCD")), TxtType(control<QLabel>(form, "TxtType")),
      TxtSize(control<QLabel>(form, "TxtSize")), TxtPubl(control<QLabel>(form, "TxtPubl")),
      TxtSubject(control<QLabel>(form, "TxtSubject")), TxtDisc(control<QLabel>(form, "TxtDisc")),
      RichEdit1(control<QTextEdit>(form, "RichEdit1")), StatusBar1(control<QStatusBar>(form, "StatusBar1")),
      StatusPanel(control<QLabel>(form, "StatusPanel")), StatusCount(control<QLabel>(form, "StatusCount")),
      ListSplitter(control<QWidget>(form, "ListSplitter")),
      OpenDialog1(control<zv::FileDialog>(form, "OpenDialog1")),
      SaveDialog1(control<zv::FileDialog>(form, "SaveDialog1")),
      OpenDialog2(control<zv::FileDialog>(form, "OpenDialog2")), File1(control<QMenu>(form, "File1")),
      Open1(control<QAction>(form, "Open1")), OpenRecent1(control<QMenu>(form, "OpenRecent1")),
      N1(control<QAction>(form, "N1")), Save1(control<QAction>(form, "Save1")),
      SaveAs1(control<QAction>(form, "SaveAs1")), N3(control<QAction>(form, "N3")),
      Import1(control<QAction>(form, "Import1")), Export1(control<QAction>(form, "Export1")),
      N4(control<QAction>(form, "N4")), Exit1(control<QAction>(form, "Exit1")),
      Search1(control<QMenu>(form, "Search1")), Findtitle1(control<QAction>(form, "Findtitle1")),
      Findindescription1(control<QAction>(form, "Findindescription1")), View1(control<QMenu>(form, "View1")),
      CdOverview1(control<QAction>(form, "CdOverview1")), Script1(control<QAction>(form, "Script1")),
      About1(control<QAction>(form, "About1")) {}

// The handler captures this, so the recorder must stay at its address until the destructor takes
// the handler out again.
MessageBoxRecorder::MessageBoxRecorder(QMessageBox::StandardButton answer) {
    previous = zv::setMessageBoxHandler([this, answer](const zv::MessageBoxRequest& request) {
        shown.push_back(request);
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    // Puts back the handler received in exchange, so nested recorders work as long as the inner
    // one is destroyed first.
    zv::setMessageBoxHandler(std::move(previous));
}

std::unique_ptr<OpenedWindow> openWindow(const std::vector<Title>& titles,
                                         const std::vector<std::string>* labels) {
    auto opened = std::make_unique<OpenedWindow>();
    opened->path = opened->folder.filePath(QStringLiteral("catalogue.zdb"));
    opened->form = std::make_unique<TForm1>();
    opened->form->importProgressDelayMs = std::numeric_limits<int>::max();
    if (labels) {
        // A catalogue file keeps no labels of its own: labels of the menu data's kind are shown directly.
        opened->form->ReplaceCatalogue(makeCatalogue(titles, labels));
        return opened;
    }
    writeCatalogue(*makeCatalogue(titles), opened->path);
    opened->form->OpenDatabase(opened->path);
    return opened;
}

void showWindow(TForm1& form) {
    form.show();
    if (!QTest::qWaitFor([&] { return form.startUpFinished(); }, 5000))
        ADD_FAILURE() << "the window never looked for its default file";
}

QStringList listedNames(const TForm1& form) {
    QStringList names;
    const QAbstractItemModel* model = ui(form).ZVDataList->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QStringList selectorEntries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < ui(form).zvselect->count(); ++i)
        entries << ui(form).zvselect->itemText(i);
    return entries;
}

void chooseCd(TForm1& form, const QString& entry) {
    const int wanted = ui(form).zvselect->findText(entry, Qt::MatchExactly);
    if (wanted < 0)
        throw std::runtime_error("no selector entry " + entry.toStdString());
    // The user's way: open the list, walk to the entry with the arrow keys, press Enter.
    ui(form).zvselect->setFocus();
    ui(form).zvselect->showPopup();
    QWidget* popup = ui(form).zvselect->view();
    const int steps = wanted - ui(form).zvselect->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(popup, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Return);
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

namespace {

const QString kProgressName = QStringLiteral("ImportProgress");

// Hands each modal dialog to the next handler. A handler may itself block in a dialog that
// opens another (a file dialog asking before it overwrites): a timer does not fire inside its
// own slot, so every handler call runs with a fresh timer of its own.
class ModalDriver {
public:
    // Keeps a reference, so the handler list must outlive the driver.
    explicit ModalDriver(const std::vector<DialogHandler>& handlers) : handlers(handlers) {}
    // The connections capture this, and a dialog the window keeps can outlive the driver; a later
    // finished signal would then reach a destroyed object.
    ~ModalDriver() {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The timer fires while action runs an event loop, as a dialog's exec does, and stops when
    // poll is destroyed on return.
    void run(const std::function<void()>& action) {
        QTimer poll;
        watch(poll);
        action();
    }

    int seen() const { return int(next); }

private:
    void watch(QTimer& poll) {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] { tick(); });
        poll.start();
    }

    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        // The import's progress is no question: it is neither answered nor counted.
        if (!modal || modal == current || !modal->isVisible() || modal->objectName() == kProgressName)
            return;
        current = modal;
        auto* dialog = qobject_cast<QDialog*>(modal);
        // A dialog that is shown again later (the window keeps its file dialogs) counts again.
        if (dialog)
            connections.push_back(QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] {
                if (current == dialog)
                    current = nullptr;
            }));
        const std::size_t mine = next++;
        {
            QTimer nested;
            watch(nested);
            if (mine < handlers.size())
                handlers[mine](modal);
        }
        if (dialog && dialog->isVisible()) {
            dialog->done(QDialog::Rejected);
            current = nullptr;
        }
    }

    const std::vector<DialogHandler>& handlers;
    std::size_t next = 0;
    // A QPointer turns null when the dialog is deleted, so a new dialog at the same address is not
    // taken for the old one.
    QPointer<QWidget> current;
    std::vector<QMetaObject::Connection> connections;
};

} // namespace

int withModalDialogs(const std::function<void()>& action, const std::vector<DialogHandler>& handlers) {
    ModalDriver driver(handlers);
    driver.run(action);
    return driver.seen();
}

bool withModalDialog(const std::function<void()>& action, const DialogHandler& inspect) {
    return withModalDialogs(action, {inspect}) > 0;
}

void pressButton(QWidget* dialog, const QString& caption) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // text() returns a copy, so stripping the mnemonic mark for the comparison ("&Save"
        // matches "Save") leaves the button unchanged.
        if (button->text().remove(u'&') == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << dialog->objectName().toStdString();
}

void chooseFile(QWidget* dialog, const QString& path) {
    chooseFiles(dialog, {path});
}

// All paths must share the folder of the first, since just the file names are typed. A path that
// names no existing file, such as a save target, is typed without waiting for it to be listed.
void chooseFiles(QWidget* dialog, const QStringList& paths) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    auto* typed = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!typed || paths.isEmpty()) {
        ADD_FAILURE() << "not a file dialog: " << dialog->metaObject()->className();
        return;
    }
    // As the user does: to the folder, the names typed into the dialog's edit, then Enter.
    files->setDirectory(QFileInfo(paths.first()).absolutePath());
    // Let the dialog finish reading the folder (it does so in the background), as a user would.
    if (auto* model = files->findChild<QFileSystemModel*>())
        for (const QString& path : paths)
            if (QFileInfo(path).isFile() &&
                !QTest::qWaitFor([&] { return model->index(path).isValid(); }, 2000))
                ADD_FAILURE() << "the file dialog never listed " << path.toStdString();
    QTest::qWait(20);
    // The typed text then replaces a preset name instead of extending it.
    typed->selectAll();
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    // Several names are typed each in quotes, as the dialog itself writes a multiple choice.
    QTest::keyClicks(typed,
                     names.size() == 1 ? names.first() : '"' + names.join(QStringLiteral("\" \"")) + '"');
    // The folder's list loads in the background and may still select the preset file late.
    for (QAbstractItemView* list : files->findChildren<QAbstractItemView*>())
        if (list->selectionModel())
            list->selectionModel()->clearSelection();
    QTest::keyClick(typed, Qt::Key_Return);
}

std::vector<const QWidget*> layoutContainers(const TForm1& form) {
    const Controls controls(form);
    return {&form,
            form.centralWidget(),
            controls.Panel1,
            controls.GroupBox1,
            controls.GroupBox2,
            controls.StatusBar1};
}

void expectApart(const QWidget& parent) {
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&parent))
            shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString();
        }
}

} // namespace zvtest
