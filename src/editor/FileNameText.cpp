/*
 * Converts file names between raw bytes and QString without losing a byte. Decoded walks the bytes
 * with Utf8SequenceAt and hands each byte outside a valid sequence to the caller's function.
 * FileNameText stores such a byte as a lone low surrogate, which FileNameBytes turns back into the
 * byte; ShownFileNameText writes it as an escape, for reading only.
 */
#include "FileNameText.h"

#include "levelfile/FileAccess.h"

#include <cstdio>

namespace pimo::ui {

namespace {

constexpr char16_t kByteBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// The length of the whole, shortest UTF-8 sequence at `at`, and its code
// point; 0 when the bytes there are no such sequence.
int Utf8SequenceAt(const std::string& bytes, std::size_t at, char32_t& point) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms, leads from 0xF5 would pass U+10FFFF, and
    // 0x80..0xBF only continue a sequence: all of them give 0.
    const int length = lead >= 0xF5   ? 0
                       : lead >= 0xF0 ? 4
                       : lead >= 0xE0 ? 3
                       : lead >= 0xC2 ? 2
                                      : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > bytes.size())
        return 0;
    // For the bytes C3 A9 the lead leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9, "é".
    point = lead & (length == 4 ? 0x07u : length == 3 ? 0x0Fu : 0x1Fu);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (next & 0x3Fu);
    }
    // Surrogates must be refused here: were ED B3 BF taken as U+DCFF, FileNameBytes would give
    // back the one byte FF instead of three.
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

// Decodes the bytes; `foreign` turns each byte that is no UTF-8 into text.
template <class Foreign> QString Decoded(const std::string& bytes, Foreign foreign) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t point = 0;
        const int length = Utf8SequenceAt(bytes, at, point);
        if (length == 0) {
            foreign(text, static_cast<unsigned char>(bytes[at]));
            // Only one byte is passed over, so a valid sequence right after a bad byte is still
            // found.
            ++at;
            continue;
        }
        if (point >= 0x10000) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            text += QChar(static_cast<char16_t>(point));
        }
        at += static_cast<std::size_t>(length);
    }
    return text;
}

} // namespace

QString FileNameText(const std::string& bytes) {
    return Decoded(bytes, [](QString& text, unsigned char byte) {
        text += QChar(static_cast<char16_t>(kByteBase + byte));
    });
}

std::string FileNameBytes(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t unit = text.at(k).unicode();
        const bool pair =
            QChar::isHighSurrogate(unit) && k + 1 < text.size() && text.at(k + 1).isLowSurrogate();
        if (!pair && unit >= kByteBase + 0x80 && unit <= kByteBase + 0xFF) {
            bytes += static_cast<char>(unit - kByteBase);
            continue;
        }
        const qsizetype units = pair ? 2 : 1;
        bytes += text.mid(k, units).toStdString(); // UTF-8
        // Steps over the low half of a pair, which could look like a stored byte: U+1F480 is D83D
        // DC80, and its second half alone would add a byte 0x80.
        k += units - 1;
    }
    return bytes;
}

QString ShownFileNameText(const QString& text) {
    return Decoded(ShownFileName(FileNameBytes(text)), [](QString& shown, unsigned char byte) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
        shown += QLatin1String(escaped);
    });
}

} // namespace pimo::ui
