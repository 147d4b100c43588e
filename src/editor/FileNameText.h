#pragma once

#include <QString>

#include <string>

namespace pimo::ui {

// A file name is bytes; the window holds it as text. Bytes that are UTF-8
// become their characters; every other byte becomes the character U+DC80 +
// byte (half of a surrogate pair, which no typed text holds alone), so a
// name of another encoding ("café" in Latin-1) goes from the command line
// to the file's open and back to the journal byte for byte. (Qt's own
// QFile::decodeName turns such bytes into U+FFFD and cannot give them back.)
QString FileNameText(const std::string& bytes);
std::string FileNameBytes(const QString& text);

// The name as a one-line message shows it: control characters and bytes that
// are no UTF-8 as \xNN.
QString ShownFileNameText(const QString& text);

} // namespace pimo::ui
