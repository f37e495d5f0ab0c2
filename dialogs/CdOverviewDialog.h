#pragma once

#include <QDialog>
#include <cstdint>

class QAbstractItemModel;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace zv {
class CatalogueDocument;
class DuplicateTitlesModel;
class HeldCdsModel;
} // namespace zv

// "CD overview": the CDs the catalogue holds with their titles per category, the numbers missing
// between them, and the titles on several CDs; it follows the catalogue as it is replaced. A
// modeless window: a CD or a title chosen there (double-click, or Enter) is shown in the main
// window, which the dialog leaves in view.
class TCdOverviewDlg : public QDialog {
    Q_OBJECT

public:
    // The document must outlive the dialog.
    explicit TCdOverviewDlg(const zv::CatalogueDocument& document, QWidget* owner = nullptr);

signals:
    void cdChosen(std::int32_t cd);
    void titleChosen(std::int32_t record);

private:
    QTableView* makeTable(const char* name, QAbstractItemModel* model);
    void placeBeside(const QWidget& window);
    void showCounts();

    zv::HeldCdsModel* heldModel = nullptr;
    zv::DuplicateTitlesModel* duplicateModel = nullptr;
    QLabel* heldLabel = nullptr;
    QPlainTextEdit* missingText = nullptr;
    QLabel* duplicateLabel = nullptr;
};
