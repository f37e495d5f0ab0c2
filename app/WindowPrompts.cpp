#include "WindowPrompts.h"

#include "FileDialog.h"
#include "ImportProgress.h"
#include "WindowSettings.h"
#include "dialogs/UpdateDlg.h"
#include "dialogs/confirm.h"
#include "dialogs/search.h"
#include "menuimport/MenuImport.h"
#include "widgets/BusyCursor.h"
#include "widgets/MessageBox.h"
#include "zelvador1.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kFolderButton = QStringLiteral("ImportFolderButton");

// The update dialog's result is handed to the import as its answer.
static_assert(TTUpdateDlg::kYes == zv::kAnswerYes && TTUpdateDlg::kYesToAll == zv::kAnswerYesToAll &&
              TTUpdateDlg::kNo == zv::kAnswerNo && TTUpdateDlg::kNoToAll == zv::kAnswerNoToAll);

QMessageBox::StandardButton standardButton(zv::Button button) {
    switch (button) {
    case zv::Button::None:
        break;
    case zv::Button::Ok:
        return QMessageBox::Ok;
    case zv::Button::Cancel:
        return QMessageBox::Cancel;
    case zv::Button::Yes:
        return QMessageBox::Yes;
    case zv::Button::No:
        return QMessageBox::No;
    case zv::Button::Save:
        return QMessageBox::Save;
    case zv::Button::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::NoButton;
}

zv::Button buttonOf(QMessageBox::StandardButton pressed) {
    for (zv::Button button : {zv::Button::Ok, zv::Button::Cancel, zv::Button::Yes, zv::Button::No,
                              zv::Button::Save, zv::Button::Retry})
        if (standardButton(button) == pressed)
            return button;
    return zv::Button::None;
}

QMessageBox::Icon iconOf(zv::Icon icon) {
    switch (icon) {
    case zv::Icon::None:
        break;
    case zv::Icon::Information:
        return QMessageBox::Information;
    case zv::Icon::Warning:
        return QMessageBox::Warning;
    case zv::Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The folder the dialog's Import Folder takes: the one selected in its list, else the one shown.
QString folderOf(const QFileDialog& dialog) {
    for (const QString& path : dialog.selectedFiles())
        if (QFileInfo(path).isDir())
            return path;
    return dialog.directory().absolutePath();
}

std::optional<zv::FileChoice> chosenFiles(const QFileDialog& dialog) {
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return zv::FileChoice{files, dialog.selectedNameFilter()};
}

} // namespace

zv::Button WindowPrompts::showMessage(const zv::Message& message) {
    zv::MessageBoxRequest request{message.text, message.caption, iconOf(message.icon), QMessageBox::NoButton};
    for (zv::Button button : message.buttons)
        request.buttons |= standardButton(button);
    for (const auto& [button, text] : message.buttonTexts)
        request.buttonTexts.emplace_back(standardButton(button), text);
    request.defaultButton = standardButton(message.defaultButton);
    request.escapeButton = standardButton(message.escapeButton);
    return buttonOf(zv::showMessageBox(&form, request));
}

std::optional<zv::FileChoice> WindowPrompts::chooseFile(const zv::FileRequest& request) {
    switch (request.kind) {
    case zv::FileDialogKind::Import:
        return chooseImport(request);
    case zv::FileDialogKind::Save:
        return chooseSaved(request);
    case zv::FileDialogKind::Open:
        break;
    }
    zv::FileDialog& dialog = *form.OpenDialog2;
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    dialog.setNameFilters(request.filters);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenFiles(dialog);
}

// Save As and Export share the dialog, so the name last chosen in it carries over.
std::optional<zv::FileChoice> WindowPrompts::chooseSaved(const zv::FileRequest& request) {
    zv::FileDialog& dialog = *form.SaveDialog1;
    dialog.setNameFilters(request.filters);
    dialog.selectNameFilter(request.selectedFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A name typed without extension gets the one of the kind chosen.
    const QMetaObject::Connection suffix = QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
            for (const auto& [name, suffix] : request.filterSuffixes)
                if (name == filter)
                    dialog.setDefaultSuffix(suffix);
        });
    dialog.selectFile(request.proposedName);
    dialog.setAcceptCheck(request.acceptCheck);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    dialog.setAcceptCheck({});
    QObject::disconnect(suffix);
    std::optional<zv::FileChoice> choice = chosen ? chosenFiles(dialog) : std::nullopt;
    dialog.setDefaultSuffix(QStringLiteral("zdb"));
    return choice;
}

std::optional<zv::FileChoice> WindowPrompts::chooseImport(const zv::FileRequest& request) {
    zv::FileDialog& dialog = *form.OpenDialog1;
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    dialog.setNameFilters(request.filters);
    const QString remembered = zv::remembered::importFilter();
    dialog.selectNameFilter(request.filters.contains(remembered) ? remembered : request.selectedFilter);
    addFolderButton();
    importFolder.clear();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    zv::remembered::setImportFilter(dialog.selectedNameFilter());
    if (!importFolder.isEmpty())
        return zv::FileChoice{{importFolder}, dialog.selectedNameFilter(), true};
    return chosenFiles(dialog);
}

// A whole folder as the source: every menu and image in it, as one import.
void WindowPrompts::addFolderButton() {
    zv::FileDialog* dialog = form.OpenDialog1;
    if (dialog->findChild<QPushButton*>(kFolderButton))
        return;
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!buttons)
        return;
    QPushButton* folder = buttons->addButton(QCoreApplication::translate("TForm1", "Import &Folder"),
                                             QDialogButtonBox::ActionRole);
    folder->setObjectName(kFolderButton);
    folder->setToolTip(QCoreApplication::translate(
        "TForm1", "Every menu and CD image in the folder, not in its sub-folders"));
    QObject::connect(folder, &QPushButton::clicked, dialog, [this, dialog] {
        importFolder = folderOf(*dialog);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
}

int WindowPrompts::askUpdate(const QString& question) {
    TTUpdateDlg dialog(&form, question);
    return dialog.exec();
}

zv::SaveAnswer WindowPrompts::askSave(const QString& question) {
    int answer = 0;
    {
        TConfirmDlg dialog(&form, question);
        answer = dialog.exec();
    }
    if (answer == TConfirmDlg::kYes)
        return zv::SaveAnswer::Yes;
    return answer == TConfirmDlg::kNo ? zv::SaveAnswer::No : zv::SaveAnswer::Closed;
}

std::optional<QString> WindowPrompts::askFindText(const QString& shown) {
    if (!findDialog) {
        findDialog = new TOKBottomDlg(&form);
        findDialog->setObjectName(QStringLiteral("OKBottomDlg"));
    }
    findDialog->SetFindText(shown);
    if (findDialog->exec() != TOKBottomDlg::kOK)
        return std::nullopt;
    return findDialog->GetFindText();
}

void WindowPrompts::showStatus(const QString& text, bool paintNow) {
    form.setStatusText(text, paintNow);
}

void WindowPrompts::whileBusy(const std::function<void()>& work) {
    const zv::BusyCursor busy;
    work();
}

void WindowPrompts::whileWaiting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<zv::ImportProgressReport> WindowPrompts::importProgress(int sources) {
    return std::make_unique<zv::ImportProgress>(&form, sources, form.importProgressDelayMs);
}
