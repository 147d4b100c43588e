#include "DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pimo::ui {

namespace {

class ModalDialogService : public DialogService {
  public:
    TModalResult MessageDlg(const QString& caption, const QString& message, TMsgDlgType) override {
        const auto answer = QMessageBox::question(QApplication::activeWindow(), caption, message,
                                                  QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? mrYes : mrNo;
    }

    TModalResult AskSaveChanges(const QString& caption, const QString& message) override {
        const auto answer = QMessageBox::question(
            QApplication::activeWindow(), caption, message,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return answer == QMessageBox::Save      ? mrYes
               : answer == QMessageBox::Discard ? mrNo
                                                : mrCancel;
    }

    void ShowMessage(const QString& message) override {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(),
                                 message);
    }

    bool ShowError(const QString& message) override {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                        QMessageBox::NoButton, QApplication::activeWindow());
        QPushButton* goOn = box.addButton(QObject::tr("Go on"), QMessageBox::AcceptRole);
        box.addButton(QObject::tr("End program"), QMessageBox::DestructiveRole);
        box.setDefaultButton(goOn);
        box.exec();
        return box.clickedButton() == goOn;
    }

    QString BrowseFile(QWidget* parent, const QString& current) override {
        return QFileDialog::getOpenFileName(parent, QObject::tr("Level file"), current);
    }

    QString BrowseSaveFile(QWidget* parent, const QString& current) override {
        return QFileDialog::getSaveFileName(parent, QObject::tr("Save level file as"), current);
    }

    int AskScreenNumber(const QString& caption, const QString& label, int proposed) override {
        bool ok = false;
        const int screen = QInputDialog::getInt(QApplication::activeWindow(), caption, label,
                                                proposed, 1, 20, 1, &ok);
        return ok ? screen : 0;
    }

    int Choose(const QString& caption, const QString& message, const QStringList& buttons,
               int defaultButton, int escapeButton) override {
        return ChooseWithDetails(caption, message, QString(), buttons, defaultButton, escapeButton);
    }
    int ChooseWithDetails(const QString& caption, const QString& message, const QString& details,
                          const QStringList& buttons, int defaultButton,
                          int escapeButton) override {
        QMessageBox box(QMessageBox::Question, caption, message, QMessageBox::NoButton,
                        QApplication::activeWindow());
        if (!details.isEmpty())
            box.setDetailedText(details);
        QList<QPushButton*> added;
        for (int k = 0; k < buttons.size(); ++k)
            added << box.addButton(buttons[k], k == escapeButton ? QMessageBox::RejectRole
                                                                 : QMessageBox::AcceptRole);
        if (defaultButton >= 0 && defaultButton < added.size())
            box.setDefaultButton(added[defaultButton]);
        if (escapeButton >= 0 && escapeButton < added.size())
            box.setEscapeButton(added[escapeButton]);
        box.exec();
        const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
        return chosen >= 0 ? chosen : escapeButton;
    }
};

ModalDialogService modalService;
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
    static DialogService& Target() {
        if (beforeDialog)
            beforeDialog();
        return installed != nullptr ? *installed : modalService;
    }
};

HookedDialogs hooked;

} // namespace

DialogService& Dialogs() {
    return hooked;
}

void SetDialogs(DialogService* service) {
    installed = service;
}

void SetBeforeDialog(std::function<void()> hook) {
    beforeDialog = std::move(hook);
}

} // namespace pimo::ui
