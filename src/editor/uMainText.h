#pragma once

#include "FileNameText.h"

#include "levelfile/FileAccess.h"

#include <QString>

#include <string>

namespace pimo::ui {

// The engine's UTF-8 strings and the window's texts, one way each.
inline QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// The window's designed caption: the title after the file's name, and the
// caption of the window's question boxes.
inline QString WindowCaption() {
    return QStringLiteral("PIMO Editor");
}

// A file name as the one-line status shows it: control characters and bytes
// that are no UTF-8 as \xNN.
inline QString ShownName(const QString& name) {
    return ShownFileNameText(name);
}

// The longest file name a question shows whole; a longer one is cut in the
// middle, so the box stays narrower than the screen.
inline constexpr qsizetype kLongestNameInAQuestion = 120;

// The text cut in the middle to at most `longest` characters, "…" where the
// middle was; a shorter text as it is.
inline QString ElidedInTheMiddle(const QString& text, qsizetype longest) {
    if (text.size() <= longest || longest < 3)
        return text;
    const qsizetype kept = longest - 1; // the ellipsis takes one
    qsizetype head = kept - kept / 2;
    qsizetype tail = kept / 2;
    // A character of two halves (a surrogate pair) is kept whole or not at all.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

} // namespace pimo::ui
