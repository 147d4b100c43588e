#pragma once

#include <QString>

class QWidget;

namespace pimo::ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Every modal question and message of the editor goes through one service,
// so tests can answer them without a screen.
class DialogService {
  public:
    virtual ~DialogService() = default;

    // A Yes/No question.
    virtual TModalResult MessageDlg(const QString& caption, const QString& message,
                                    TMsgDlgType type) = 0;
    // A message with one OK button.
    virtual void ShowMessage(const QString& message) = 0;
    // The application's error box; true when the user goes on, false to end the program.
    virtual bool ShowError(const QString& message) = 0;
    // The browse dialog of a file-name field; an empty result means cancelled.
    virtual QString BrowseFile(QWidget* parent, const QString& current) = 0;
};

// The service in use: real modal boxes unless a test installed its own.
DialogService& Dialogs();

// Installs a service (nullptr restores the real one). The caller keeps ownership.
void SetDialogs(DialogService* service);

} // namespace pimo::ui
