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

    int AskScreenNumber(const QString& caption, const QString& label, int proposed) override {
        bool ok = false;
        const int screen = QInputDialog::getInt(QApplication::activeWindow(), caption, label,
                                                proposed, 1, 20, 1, &ok);
        return ok ? screen : 0;
    }
};

ModalDialogService modalService;
DialogService* installed = nullptr;

} // namespace

DialogService& Dialogs() {
    return installed != nullptr ? *installed : modalService;
}

void SetDialogs(DialogService* service) {
    installed = service;
}

} // namespace pimo::ui
