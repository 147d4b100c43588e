#pragma once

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

// A file name as the one-line status shows it: control characters as \xNN.
inline QString ShownName(const QString& name) {
    return QString::fromStdString(ShownFileName(S(name)));
}

} // namespace pimo::ui
