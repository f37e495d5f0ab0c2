#include "WindowFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace zvtest {

MessageBoxRecorder::MessageBoxRecorder(QMessageBox::StandardButton answer) {
    previous = zv::setMessageBoxHandler([this, answer](const zv::MessageBoxRequest& request) {
        shown.push_back(request);
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    zv::setMessageBoxHandler(std::move(previous));
}

WorkingDirectory::WorkingDirectory(const QString& path) : previous(QDir::currentPath()) {
    if (!QDir::setCurrent(path))
        throw std::runtime_error("cannot enter " + path.toStdString());
}

WorkingDirectory::~WorkingDirectory() {
    QDir::setCurrent(previous);
}

std::unique_ptr<zv::ZVDatabase> makeCatalogue(const std::vector<Title>& titles,
                                              const std::vector<std::string>* labels) {
    auto database = std::make_unique<zv::ZVDatabase>();
    for (const Title& title : titles) {
        auto record = std::make_unique<zv::ZVData>();
        record->SetCdNumber(title.cd);
        record->SetCategory(title.category);
        if (title.name)
            record->SetName(*title.name);
        if (title.subject)
            record->SetSubject(*title.subject);
        record->SetSizeMb(title.sizeMb);
        if (title.publisher)
            record->SetPublisher(*title.publisher);
        if (title.description)
            record->SetDescription(*title.description);
        if (title.script)
            record->SetScript(*title.script);
        record->SetDisc(title.disc);
        if (!labels)
            database->AddCdLabel(record->CdLabel());
        database->AppendRecord(std::move(record));
    }
    if (labels)
        for (const std::string& label : *labels)
            database->AddCdLabel(label);
    return database;
}

void writeCatalogue(const zv::ZVDatabase& database, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    database.SaveToFile(file);
}

std::unique_ptr<OpenedWindow> openWindow(const std::vector<Title>& titles,
                                         const std::vector<std::string>* labels) {
    auto opened = std::make_unique<OpenedWindow>();
    opened->path = opened->folder.filePath(QStringLiteral("catalogue.zdb"));
    opened->form = std::make_unique<TForm1>();
    if (labels) {
        // A catalogue file keeps no labels of its own: labels of the menu data's kind are shown directly.
        opened->form->ReplaceCatalogue(makeCatalogue(titles, labels));
        return opened;
    }
    writeCatalogue(*makeCatalogue(titles), opened->path);
    opened->form->OpenDatabase(opened->path);
    return opened;
}

QStringList listedNames(const TForm1& form) {
    QStringList names;
    const QAbstractItemModel* model = form.ZVDataList->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QStringList selectorEntries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < form.zvselect->count(); ++i)
        entries << form.zvselect->itemText(i);
    return entries;
}

void chooseCd(TForm1& form, const QString& entry) {
    const int wanted = form.zvselect->findText(entry, Qt::MatchExactly);
    if (wanted < 0)
        throw std::runtime_error("no selector entry " + entry.toStdString());
    // The user's way: open the list, walk to the entry with the arrow keys, press Enter.
    form.zvselect->setFocus();
    form.zvselect->showPopup();
    QWidget* popup = form.zvselect->view();
    const int steps = wanted - form.zvselect->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(popup, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Return);
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

bool withModalDialog(const std::function<void()>& action, const std::function<void(QWidget*)>& inspect) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen)
            return;
        seen = true;
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

} // namespace zvtest
