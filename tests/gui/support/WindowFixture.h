#pragma once

#include "app/zelvador1.h"
#include "catalogue/Category.h"
#include "core/support/CoreFixture.h"
#include "widgets/MessageBox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

namespace zvtest {

// The control of the window by this object name, outside the dialogs it holds (which have
// controls of the same names); a failure when there is none.
QObject* findControl(const QObject& form, const QString& name, const QMetaObject& type);
template <typename T> T* control(const QObject& form, const char* name) {
    return static_cast<T*>(findControl(form, QString::fromLatin1(name), T::staticMetaObject));
}

// The window's own containers, in which the layouts place controls side by side.
std::vector<const QWidget*> layoutContainers(const TForm1& form);
// No two visible controls directly in parent (windows of their own aside) over each other.
void expectApart(const QWidget& parent);

// The window's controls, found by the names the user and the tests know them by.
struct Controls {
    explicit Controls(const TForm1& form);
    QToolBar* Panel1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QComboBox* zvselect;
    QListView* ZVDataList;
    QGroupBox* GroupBox1;
    QCheckBox* CheckGame;
    QCheckBox* CheckAppl;
    QCheckBox* CheckVar;
    QCheckBox* CheckSearch;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* TxtCD;
    QLabel* TxtType;
    QLabel* TxtSize;
    QLabel* TxtPubl;
    QLabel* TxtSubject;
    QLabel* TxtDisc;
    QTextEdit* RichEdit1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel;
    QLabel* StatusCount;
    QWidget* ListSplitter;
    zv::FileDialog* OpenDialog1;
    zv::FileDialog* SaveDialog1;
    zv::FileDialog* OpenDialog2;
    QMenu* File1;
    QAction* Open1;
    QMenu* OpenRecent1;
    QAction* N1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* N3;
    QAction* Import1;
    QAction* Export1;
    QAction* N4;
    QAction* Exit1;
    QMenu* Search1;
    QAction* Findtitle1;
    QAction* Findindescription1;
    QMenu* View1;
    QAction* CdOverview1;
    QAction* Script1;
    QAction* About1;
};
inline Controls ui(const TForm1& form) {
    return Controls(form);
}

// Records every message box instead of showing it, and answers with a chosen button.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<zv::MessageBoxRequest>& boxes() const { return shown; }

private:
    std::vector<zv::MessageBoxRequest> shown;
    zv::MessageBoxHandler previous;
};

// A window that has opened a catalogue file made of the titles, in a temporary folder; with
// labels given, a window showing that catalogue without a file. Its imports show no progress
// dialog (a slow machine would otherwise show one among the questions a test answers); a test
// about the progress sets importProgressDelayMs itself.
struct OpenedWindow {
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<TForm1> form;
};
std::unique_ptr<OpenedWindow> openWindow(const std::vector<Title>& titles,
                                         const std::vector<std::string>* labels = nullptr);

// Shows the window as the program starts it and waits until it has looked for its default file,
// which it does just after its first paint.
void showWindow(TForm1& form);

QStringList listedNames(const TForm1& form);
QStringList selectorEntries(const TForm1& form);

// Picks an entry of the CD selector as the user does, with the keyboard.
void chooseCd(TForm1& form, const QString& entry);
// Clicks a check box as the user does.
void click(QWidget* widget);

using DialogHandler = std::function<void(QWidget*)>;

// Runs action; each modal dialog that opens meanwhile (the import's progress aside) goes to the
// next handler in turn and is closed afterwards if it is still open (one beyond the handlers is
// closed unhandled).
// Returns how many modal dialogs appeared.
int withModalDialogs(const std::function<void()>& action, const std::vector<DialogHandler>& handlers);

// The same for one dialog: false when none appeared.
bool withModalDialog(const std::function<void()>& action, const DialogHandler& inspect);

// Presses the push button of a dialog that carries this caption.
void pressButton(QWidget* dialog, const QString& caption);

// Chooses a file in one of the window's file dialogs and confirms it.
void chooseFile(QWidget* dialog, const QString& path);
// The same for several files of one folder, in a dialog that takes several.
void chooseFiles(QWidget* dialog, const QStringList& paths);

} // namespace zvtest
