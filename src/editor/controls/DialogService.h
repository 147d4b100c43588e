#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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
    // Save, Discard or Cancel before the window closes: mrYes saves, mrNo
    // discards, mrCancel keeps the window open. Without a box of its own a
    // service asks its Yes/No question, which never cancels.
    virtual TModalResult AskSaveChanges(const QString& caption, const QString& message) {
        return MessageDlg(caption, message, mtConfirmation);
    }
    // The application's error box; true when the user goes on, false to end the program.
    virtual bool ShowError(const QString& message) = 0;
    // The browse dialog of a file-name field; an empty result means cancelled.
    virtual QString BrowseFile(QWidget* parent, const QString& current) = 0;
    // The save form of that dialog; an empty result means cancelled, which a
    // service without a box of its own always answers.
    virtual QString BrowseSaveFile(QWidget* /*parent*/, const QString& /*current*/) { return {}; }
    // Asks for a screen number from 1 to 20, offering `proposed`: the number
    // typed, which the caller refuses when it lies outside 1 to 20; 0 means
    // cancelled, which a service without a box of its own always answers.
    virtual int AskScreenNumber(const QString& /*caption*/, const QString& /*label*/,
                                int /*proposed*/) {
        return 0;
    }

    // A question with buttons of its own, laid out in the order given: the
    // index of the button chosen. Enter chooses `defaultButton`; Escape and
    // closing the box choose `escapeButton`. A service without a box of its
    // own chooses the escape button, the answer that changes nothing.
    virtual int Choose(const QString& caption, const QString& message, const QStringList& buttons,
                       int defaultButton, int escapeButton) {
        (void)caption, (void)message, (void)buttons, (void)defaultButton;
        return escapeButton;
    }
    // Choose, with a longer text the box shows on request (its details). A
    // service without a box of its own asks as Choose does.
    virtual int ChooseWithDetails(const QString& caption, const QString& message,
                                  const QString& details, const QStringList& buttons,
                                  int defaultButton, int escapeButton) {
        (void)details;
        return Choose(caption, message, buttons, defaultButton, escapeButton);
    }
};

// The service in use: real modal boxes unless a test installed its own.
DialogService& Dialogs();

// Installs a service (nullptr restores the real one). The caller keeps ownership.
void SetDialogs(DialogService* service);

// The window the real boxes belong to (nullptr: the active window): each
// box opens over it, raised and active, wherever it was moved to.
void SetDialogOwner(QWidget* owner);

// Runs before any box of the service opens (the editor keeps its unsaved work
// then, since a box may stay open while the program is ended). Empty: none.
void SetBeforeDialog(std::function<void()> hook);

} // namespace pimo::ui
