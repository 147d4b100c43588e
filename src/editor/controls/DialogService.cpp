/*
 * Puts the editor's questions and messages on screen as modal Qt boxes, and lets another service
 * take their place. Dialogs() hands out one forwarding object: a call on it first runs the hook
 * from SetBeforeDialog, then goes to the service from SetDialogs or, with none installed, to the
 * real boxes. Message boxes and the screen number box find their parent window through BoxParent
 * and run through Exec, while the file dialogs use Qt's static functions and the caller's parent.
 * Qt's answer is turned into a plain result, with a cancelled box giving mrCancel, 0, an empty
 * string or the escape index.
 */
#include "DialogService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace pimo::ui {

namespace {

// Turns null by itself when the window is destroyed, so BoxParent then falls back to the active
// window instead of following a dead pointer.
QPointer<QWidget> owner;

// The window a box opens over: the box already open (a box from a box), else
// the editor's window, else whatever window is active.
QWidget* BoxParent() {
    // Asked first, so that a box opened from a box belongs to that box and not to the window
    // underneath it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // window() climbs to the top-level window, so a widget inside it may be registered as the
    // owner too.
    if (owner)
        return owner->window();
    return QApplication::activeWindow();
}

// Shows a box over its window, raised and active, and waits for the answer.
int Exec(QDialog& box) {
    // exec() returns only when the box closes, so this has to be queued beforehand: the zero timer
    // fires in the box's own event loop, after exec() has shown it. The box is also the context
    // object, so the call is dropped if the box goes first.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    return box.exec();
}

// Asks for a screen number: digits only, no leading zero; OK while a number is typed.
class ScreenNumberBox : public QDialog {
  public:
    ScreenNumberBox(QWidget* parent, const QString& caption, const QString& label, int proposed)
        : QDialog(parent), field_(new QLineEdit(QString::number(proposed), this)) {
        setObjectName(QStringLiteral("ScreenNumberBox"));
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        // Holds the dialog at the size its contents ask for, so the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* text = new QLabel(label, this);
        text->setBuddy(field_);
        // Lets 1 to 999 be typed: a leading 0 or a fourth digit is refused at the key press. 21 to
        // 999 still pass here and are left to the caller.
        field_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[1-9][0-9]{0,2}")), field_));
        field_->selectAll();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(text);
        layout->addWidget(field_);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        // An empty field would convert to 0, the answer for cancelled, so OK is greyed out until a
        // digit is back. OK can start enabled because the proposed number already fills the field.
        connect(field_, &QLineEdit::textChanged, ok,
                [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
    }

    int Number() const { return field_->text().toInt(); }

  private:
    QLineEdit* field_;
};

class ModalDialogService : public DialogService {
  public:
    // The type is not used: the box shows the question icon whatever is passed. Escape counts as
    // No, since Qt takes the only button with the No role as the escape button.
    TModalResult MessageDlg(const QString& caption, const QString& message, TMsgDlgType) override {
        QMessageBox box(QMessageBox::Question, caption, message, QMessageBox::Yes | QMessageBox::No,
                        BoxParent());
        return Exec(box) == QMessageBox::Yes ? mrYes : mrNo;
    }

    TModalResult AskSaveChanges(const QString& caption, const QString& message) override {
        QMessageBox box(QMessageBox::Question, caption, message,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        BoxParent());
        box.setDefaultButton(QMessageBox::Save);
        const int answer = Exec(box);
        // Only an explicit Save or Discard gets its own result. The rest, including Escape and
        // closing the box, ends as mrCancel, so unsaved work is not dropped by accident.
        return answer == QMessageBox::Save      ? mrYes
               : answer == QMessageBox::Discard ? mrNo
                                                : mrCancel;
    }

    void ShowMessage(const QString& message) override {
        QMessageBox box(QMessageBox::Information, QApplication::applicationName(), message,
                        QMessageBox::Ok, BoxParent());
        Exec(box);
    }

    bool ShowError(const QString& message) override {
        // NoButton keeps the standard buttons out, leaving the two added below. Neither has a role
        // Qt takes for an escape button, so Escape does not close the box and the user has to pick
        // one.
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                        QMessageBox::NoButton, BoxParent());
        QPushButton* goOn = box.addButton(QObject::tr("Go on"), QMessageBox::AcceptRole);
        box.addButton(QObject::tr("End program"), QMessageBox::DestructiveRole);
        box.setDefaultButton(goOn);
        Exec(box);
        // With buttons of its own, the value exec() returns is opaque, so the pressed button is
        // compared by pointer.
        return box.clickedButton() == goOn;
    }

    QString BrowseFile(QWidget* parent, const QString& current) override {
        return QFileDialog::getOpenFileName(parent, QObject::tr("Level file"), current);
    }

    QString BrowseSaveFile(QWidget* parent, const QString& current) override {
        // The editor asks itself before it replaces a file that holds another
        // level (and not for the level's own file), so the dialog does not ask too.
        return QFileDialog::getSaveFileName(parent, QObject::tr("Save level file as"), current,
                                            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    }

    int AskScreenNumber(const QString& caption, const QString& label, int proposed) override {
        ScreenNumberBox box(BoxParent(), caption, label, proposed);
        // 0 can stand for cancelled because the validator lets no typed number start with 0.
        return Exec(box) == QDialog::Accepted ? box.Number() : 0;
    }

    int Choose(const QString& caption, const QString& message, const QStringList& buttons,
               int defaultButton, int escapeButton) override {
        // Empty details add no details button, so both forms of the question share one path.
        return ChooseWithDetails(caption, message, QString(), buttons, defaultButton, escapeButton);
    }
    int ChooseWithDetails(const QString& caption, const QString& message, const QString& details,
                          const QStringList& buttons, int defaultButton,
                          int escapeButton) override {
        QMessageBox box(QMessageBox::Question, caption, message, QMessageBox::NoButton,
                        BoxParent());
        if (!details.isEmpty())
            box.setDetailedText(details);
        // Filled in the caller's order, since a button's position in this list is the answer
        // returned.
        QList<QPushButton*> added;
        for (int k = 0; k < buttons.size(); ++k)
            added << box.addButton(buttons[k], k == escapeButton ? QMessageBox::RejectRole
                                                                 : QMessageBox::AcceptRole);
        // An index out of range, such as -1, leaves the choice of default button to Qt.
        if (defaultButton >= 0 && defaultButton < added.size())
            box.setDefaultButton(added[defaultButton]);
        if (escapeButton >= 0 && escapeButton < added.size())
            box.setEscapeButton(added[escapeButton]);
        Exec(box);
        // With three buttons and escapeButton 2, a click on the second gives 1, and Escape counts
        // as a click on the third and gives 2. If no added button was clicked, indexOf gives -1
        // and the escape index is returned instead.
        const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
        return chosen >= 0 ? chosen : escapeButton;
    }
};

ModalDialogService modalService;
// Not owned: an installed service has to outlive its use here, until SetDialogs replaces it.
DialogService* installed = nullptr;
std::function<void()> beforeDialog;

// Every call goes to the service in use, after the hook has run.
class HookedDialogs : public DialogService {
  public:
    TModalResult MessageDlg(const QString& caption, const QString& message,
                            TMsgDlgType type) override {
        return Target().MessageDlg(caption, message, type);
    }
    TModalResult AskSaveChanges(const QString& caption, const QString& message) override {
        return Target().AskSaveChanges(caption, message);
    }
    void ShowMessage(const QString& message) override { Target().ShowMessage(message); }
    bool ShowError(const QString& message) override { return Target().ShowError(message); }
    QString BrowseFile(QWidget* parent, const QString& current) override {
        return Target().BrowseFile(parent, current);
    }
    QString BrowseSaveFile(QWidget* parent, const QString& current) override {
        return Target().BrowseSaveFile(parent, current);
    }
    int Choose(const QString& caption, const QString& message, const QStringList& buttons,
               int defaultButton, int escapeButton) override {
        return Target().Choose(caption, message, buttons, defaultButton, escapeButton);
    }
    int ChooseWithDetails(const QString& caption, const QString& message, const QString& details,
                          const QStringList& buttons, int defaultButton,
                          int escapeButton) override {
        return Target().ChooseWithDetails(caption, message, details, buttons, defaultButton,
                                          escapeButton);
    }
    int AskScreenNumber(const QString& caption, const QString& label, int proposed) override {
        return Target().AskScreenNumber(caption, label, proposed);
    }

  private:
    // Runs the hook before the service is looked up, so a service the hook installs already gets
    // this call. The real Choose calls ChooseWithDetails on itself and not through here, so the
    // hook runs once for that question.
    static DialogService& Target() {
        if (beforeDialog)
            beforeDialog();
        return installed != nullptr ? *installed : modalService;
    }
};

HookedDialogs hooked;

} // namespace

DialogService& Dialogs() {
    // The reference may be kept across SetDialogs, because the service is chosen anew at each
    // call.
    return hooked;
}

void SetDialogs(DialogService* service) {
    installed = service;
}

void SetDialogOwner(QWidget* window) {
    owner = window;
}

void SetBeforeDialog(std::function<void()> hook) {
    // Holds one hook only; a new one replaces the last.
    beforeDialog = std::move(hook);
}

} // namespace pimo::ui
