#pragma once

// Shared pieces of the window tests: a dialog service the test answers, a
// working folder with the item pictures, and a mouse that acts on the real
// window so hit-testing is as a user's.

#include "controls/DialogService.h"
#include "controls/Mouse.h"
#include "uMain.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <deque>
#include <memory>

namespace pimo::test {

// A level file's bytes: each line ended by CR LF.
inline QByteArray FileOf(const QByteArrayList& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Answers the editor's questions from a queue (No when it is empty) and
// records every message and error box.
class ScriptedDialogs : public ui::DialogService {
  public:
    std::deque<ui::TModalResult> Answers;
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    bool GoOnAfterError = true;
    QString BrowseResult;

    ui::TModalResult MessageDlg(const QString& caption, const QString& message,
                                ui::TMsgDlgType) override {
        Questions << caption + QStringLiteral(": ") + message;
        if (Answers.empty())
            return ui::mrNo;
        const ui::TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(const QString& message) override { Messages << message; }
    bool ShowError(const QString& message) override {
        Errors << message;
        return GoOnAfterError;
    }
    QString BrowseFile(QWidget*, const QString&) override { return BrowseResult; }
};

// A temporary working folder holding a link to the repository's "Pic" folder;
// the editor reads its pictures and writes its files relative to it.
class WorkFolder {
  public:
    explicit WorkFolder(bool withPictures = true) : previous_(QDir::currentPath()) {
        if (withPictures)
            QFile::link(QStringLiteral(PIMO_SOURCE_DIR "/Pic"),
                        dir_.filePath(QStringLiteral("Pic")));
        QDir::setCurrent(dir_.path());
    }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    QString Path(const QString& relative = {}) const { return dir_.filePath(relative); }
    void MakeFolder(const QString& relative) const { QDir(dir_.path()).mkpath(relative); }

    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// The window as the program shows it, with the test's dialog service.
class EditorUnderTest {
  public:
    EditorUnderTest() {
        ui::SetDialogs(&Dialogs);
        Form = std::make_unique<ui::TPimoEditor>();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the editor window was not shown");
        Form->FormActivate();
    }
    ~EditorUnderTest() {
        Form.reset();
        ui::SetDialogs(nullptr);
        ui::Mouse.IsDragging = false;
    }

    // Panel coordinates to the window's, where QTest delivers the events.
    QPoint OnWindow(QPoint panelPoint) const { return Form->Panel1->mapTo(Form.get(), panelPoint); }
    QWindow* Window() const { return Form->windowHandle(); }

    void Press(QPoint panelPoint, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Window(), button, Qt::NoModifier, OnWindow(panelPoint));
    }
    void MoveTo(QPoint panelPoint) { QTest::mouseMove(Window(), OnWindow(panelPoint)); }
    void Release(QPoint panelPoint, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Window(), button, Qt::NoModifier, OnWindow(panelPoint));
    }
    // Press at `from`, move in a few steps to `to`, release there.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        Press(from, button);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * i / steps);
        Release(to, button);
        FlushDeletes();
    }
    // Clicks a control anywhere on the window (palette picture, tab, button).
    void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = {}) {
        const QPoint local = at.isNull() ? widget->rect().center() : at;
        QTest::mouseClick(Window(), button, Qt::NoModifier, widget->mapTo(Form.get(), local));
        FlushDeletes();
    }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Status() const { return Form->StatusBar1->PanelText(1); }

    ScriptedDialogs Dialogs;
    std::unique_ptr<ui::TPimoEditor> Form;
};

} // namespace pimo::test
