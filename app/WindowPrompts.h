#pragma once

#include "core/Prompts.h"

#include <QString>

class TForm1;
class TOKBottomDlg;

// The commands' questions and messages as the window shows them: its message boxes, its file
// dialogs, the update and save questions, the Find Text dialog and the status bar.
class WindowPrompts : public zv::Prompts {
public:
    explicit WindowPrompts(TForm1& form) : form(form) {}

    zv::Button showMessage(const zv::Message& message) override;
    std::optional<zv::FileChoice> chooseFile(const zv::FileRequest& request) override;
    int askUpdate(const QString& question) override;
    zv::SaveAnswer askSave(const QString& question) override;
    std::optional<QString> askFindText(const QString& shown) override;
    void showStatus(const QString& text, bool paintNow) override;
    void whileBusy(const std::function<void()>& work) override;
    void whileWaiting() override;
    std::unique_ptr<zv::ImportProgressReport> importProgress(int sources) override;

private:
    std::optional<zv::FileChoice> chooseImport(const zv::FileRequest& request);
    std::optional<zv::FileChoice> chooseSaved(const zv::FileRequest& request);
    void addFolderButton();

    TForm1& form;
    // One Find Text dialog for the whole run, shared by both find commands.
    TOKBottomDlg* findDialog = nullptr;
    // The folder chosen with the Import dialog's Import Folder, if that ended it.
    QString importFolder;
};
