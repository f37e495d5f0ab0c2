#pragma once

#include "FileDialog.h"
#include "catalogue/Text.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TCdOverviewDlg;
class TOKBottomDlg;

class WindowPrompts;

namespace zv {
struct Commands;
class BrowsingState;
class CatalogueDocument;
class ZVDatabase;
class TitleListModel;
enum class SearchField;
struct ListPlace;
} // namespace zv

// The main window: the catalogue on show, the CD selector, the title list and the details.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    // The catalogue named on the command line, opened at start instead of the default file.
    void setFileToOpen(const QString& path) { fileToOpen = path; }
    void FormShow();
    void OpenDatabase(const QString& path);
    // Shows another catalogue as opening a file does, without the file.
    void ReplaceCatalogue(std::unique_ptr<zv::ZVDatabase> replacement);
    void FillCdSelector();
    void FillTitleList();
    void ShowSelectedTitle();

    void zvselectChange(int entry);
    void ZVDataListClick();
    void CheckClick();
    void Script1Click();
    void About1Click();

    void Open1Click();
    // File > Open Recent: asks about unsaved changes as Open does.
    void OpenRecentFile(const QString& path);
    void ClearRecentFiles();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void Import1Click();
    void Export1Click();
    void Findtitle1Click();
    void Findindescription1Click();
    void CheckSearchClick();
    // View > CD overview: one modeless overview, shown and raised.
    void CdOverview1Click();

    void ImportFromMenu(const QString& path);
    // Several menus and CD images as one import: one question round, one rebuild at the end.
    void ImportFromMenus(const QStringList& paths);
    // An import that lasts longer than this shows its progress, with Cancel.
    static constexpr int kImportProgressDelayMs = 500;
    int importProgressDelayMs = kImportProgressDelayMs;
    void SearchTitles(const QString& text);
    // Files dropped on the window: the first catalogue among them opened (asking about unsaved
    // changes as Open does), or else all of them imported as one import.
    void DropFiles(const QStringList& paths);

    // Read-only views of the state, for the commands' callers and the tests.
    // The open catalogue and its file.
    zv::CatalogueDocument& document() const { return *openDocument; }
    const zv::ZVDatabase& catalogue() const;
    const QString& currentFileName() const;
    std::int32_t currentCdFilter() const;
    bool isModified() const;
    // The record index of the selected row, or -1 with no rows.
    std::int32_t selectedRecord() const;
    // True once the opening of the default file after the first paint has run.
    bool startUpFinished() const { return startUpDone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class WindowPrompts;

    // Controls, named as the user knows them; others find them by these object names.
    // The tool bar of the speed buttons.
    QToolBar* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QComboBox* zvselect = nullptr;
    QListView* ZVDataList = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckGame = nullptr;
    QCheckBox* CheckAppl = nullptr;
    QCheckBox* CheckVar = nullptr;
    QCheckBox* CheckSearch = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* TxtCD = nullptr;
    QLabel* TxtType = nullptr;
    QLabel* TxtSize = nullptr;
    QLabel* TxtPubl = nullptr;
    QLabel* TxtSubject = nullptr;
    QLabel* TxtDisc = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar's one panel.
    QLabel* StatusPanel = nullptr;
    // Beside it, how many titles are listed of how many the catalogue holds.
    QLabel* StatusCount = nullptr;
    // Between the title list and the right-hand side; dragged, it gives the list more room.
    QWidget* ListSplitter = nullptr;

    // The common dialogs, one of each for the window's life: Import, Save As and Export, Open.
    zv::FileDialog* OpenDialog1 = nullptr;
    zv::FileDialog* SaveDialog1 = nullptr;
    zv::FileDialog* OpenDialog2 = nullptr;

    // Menu MainMenu1.
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    // The catalogues last opened or saved, with Clear.
    QMenu* OpenRecent1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Import1 = nullptr;
    QAction* Export1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Search1 = nullptr;
    QAction* Findtitle1 = nullptr;
    QAction* Findindescription1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* CdOverview1 = nullptr;
    QAction* Script1 = nullptr;
    QAction* About1 = nullptr;

    // The controls in their places; the window's layout.
    void createLayout();
    void createPanel(QWidget* client);
    void fitToClientArea(const QSize& area);
    void connectSplitter();
    void nameToolButtons();
    void moveSplit(int x);
    void showTitleCount();
    void restoreWindowState();
    void fillRecentMenu();
    void rememberFile(const QString& path);
    void showFileInTitle();
    void saveWindowState();
    void createFilter(QWidget* client);
    void createDetails(QWidget* client);
    // Each detail caption with its value, top to bottom.
    std::array<std::pair<QLabel*, QLabel*>, 6> detailRows() const;
    void layoutForFont();
    QSize leastClientSize() const;
    int listWidthFor(int wanted) const;
    void fitMinimumSize();
    void fitToScreen();
    void followScreen();
    void createMenu();
    void createStatusBar();
    void createFileDialogs();
    void setTabOrder();
    void connectHandlers();
    void setDetail(QLabel* label, const QString& text);
    void clearDetails();
    void showFilterState();
    int selectedRow() const;
    void setStatusText(const QString& text, bool paintNow);

    // Asks whether to save unsaved changes; false when the user wanted them saved and they were not.
    bool ChangesMayGo();
    // Row 0 selected and its details shown, as after every rebuild.
    void SelectFirstRow();
    // Selects a row as the program, not as the user: the details are left as they are.
    void SelectRow(int row);
    // A CD or a title chosen in the overview, brought into the list: the selector and the row.
    void showInList(const zv::ListPlace& place);

    zv::CatalogueDocument* openDocument = nullptr;
    // What the list shows: the CD, the categories, the search result and its text.
    zv::BrowsingState* browsing = nullptr;
    // The commands, and the window's boxes and dialogs they ask with.
    std::unique_ptr<WindowPrompts> prompts;
    std::unique_ptr<zv::Commands> commands;
    QPointer<TCdOverviewDlg> overviewDialog;

    zv::TitleListModel* titleModel = nullptr;
    bool shownOnce = false;
    // Shown, but the default file not yet looked for: the first paint starts that.
    bool openingPending = false;
    bool startUpDone = false;
    bool exiting = false;
    // Set while the program itself selects a row, which is not the user's choice.
    bool selectingRow = false;
    // The title list's width as the user left it; a narrower window shows less of it.
    int preferredListWidth = 0;
    bool geometryRestored = false;
    // The groups over the description, beside the splitter.
    QVBoxLayout* rightColumn = nullptr;
    QString fileToOpen;
};
