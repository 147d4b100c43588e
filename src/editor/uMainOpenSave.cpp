// Files the desktop way: Open… and Save As… through the file dialog of the
// field's browse button, the level files last opened or saved offered as the
// field is edited, and a title that names the file and says when the level
// is unsaved.
#include "uMain.h"
#include "uMainText.h"

#include "RecentFiles.h"
#include "controls/DialogService.h"
#include "controls/HandlerGuard.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStringListModel>

namespace pimo::ui {

namespace {

// The field's file as a path the dialog starts from: its folder, the file chosen.
QString DialogStart(const QString& field) {
    return Q(NativePath(S(field)));
}

} // namespace

void TPimoEditor::BuildFileDialogs() {
    const auto key = [this](const QKeySequence& sequence, void (TPimoEditor::*action)()) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this,
                [this, action] { RunGuarded([&] { (this->*action)(); }); });
    };
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TPimoEditor::FileOpenDialog);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TPimoEditor::FileSaveAsDialog);
    BitBtnLoad->setToolTip(tr("%1; Open… (Ctrl+Shift+O)").arg(BitBtnLoad->toolTip()));
    BitBtnSave->setToolTip(tr("%1; Save As… (Ctrl+Shift+S)").arg(BitBtnSave->toolTip()));

    recentCompleter_ = new QCompleter(RecentFiles::Names(), FileNameEdit1);
    recentCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    recentCompleter_->setFilterMode(Qt::MatchContains);
    FileNameEdit1->Edit()->setCompleter(recentCompleter_);

    connect(FileNameEdit1->Edit(), &QLineEdit::textChanged, this, [this] { ShowTitle(); });
    ShowTitle();
}

QStringList TPimoEditor::RecentLevelFiles() const {
    return static_cast<QStringListModel*>(recentCompleter_->model())->stringList();
}

void TPimoEditor::RememberFile(const QString& Name) {
    static_cast<QStringListModel*>(recentCompleter_->model())
        ->setStringList(RecentFiles::Add(Name));
}

// "NAME – PIMO Editor", NAME the field's file name without its folder, and
// a "*" after it while the level is unsaved.
void TPimoEditor::ShowTitle() {
    QString name = FileNameEdit1->Text();
    name = name.mid(name.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    // A "[*]" of the name itself is no place for the mark.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const QString title = name.isEmpty() ? WindowCaption() + QStringLiteral("[*]")
                                         : name + QStringLiteral("[*] – ") + WindowCaption();
    const bool modified = document_.IsModified();
    // On a small screen the window is shown inside a scrolled frame, which is
    // the window the desktop shows.
    for (QWidget* shown : {static_cast<QWidget*>(this), window()}) {
        if (shown->windowTitle() != title)
            shown->setWindowTitle(title);
        if (shown->isWindowModified() != modified)
            shown->setWindowModified(modified);
    }
}

void TPimoEditor::FileOpenDialog() {
    const QString chosen = Dialogs().BrowseFile(this, DialogStart(FileNameEdit1->Text()));
    if (chosen.isEmpty())
        return;
    const QString before = FileNameEdit1->Text();
    FileNameEdit1->SetText(chosen);
    BitBtnLoadClick();
    // Answered No: the field names the level's file again.
    if (loadDeclined_)
        FileNameEdit1->SetText(before);
}

void TPimoEditor::FileSaveAsDialog() {
    const QString chosen = Dialogs().BrowseSaveFile(this, DialogStart(FileNameEdit1->Text()));
    if (chosen.isEmpty())
        return;
    FileNameEdit1->SetText(chosen);
    BitBtnSaveClick();
}

} // namespace pimo::ui
