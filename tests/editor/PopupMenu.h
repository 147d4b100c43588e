#pragma once

// The popup menu a test has just opened (a screen's menu, the panel's), its
// entries and a way to choose one, as a user's click would.

#include "EditorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>

namespace pimo::test {

// The popup menu that is open now, or null.
inline QMenu* OpenMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The texts of its entries, separators left out.
inline QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Chooses the entry with `text` and closes the menu; fails the test when
// there is none.
inline void Trigger(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) {
            action->trigger();
            menu->close();
            EditorUnderTest::FlushDeletes();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + text));
}

} // namespace pimo::test
