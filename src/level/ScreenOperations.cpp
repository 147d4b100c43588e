/*
 * Works on whole screens: renumbers, clears, links and pastes them, and words the status texts.
 * Renumbering and linking share one reader and one writer of the four leading digits, which treat
 * a string shorter than 4 characters as having no links. Clearing and pasting are each written
 * once as a change to a ScreenState and wrapped as a ScreenTransform, which TransformString runs
 * on stored strings. A paste falls into steps: ReadPastedScreen checks the clipboard text,
 * PasteIntoScreen or PasteIntoString applies it, and PastedMessage words the outcome from the
 * positions LinksNotTaken finds.
 */
#include "ScreenOperations.h"

#include "AutoReturn.h"
#include "HexDigit.h"
#include "LinkAnalysis.h"
#include "ScreenEncoder.h"
#include "ScreenStateLoader.h"
#include "Selector.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pimo {

namespace {

constexpr int kCount = ScreenStrings::kScreenCount;

bool NamesScreen(int number) {
    return number >= 1 && number <= kCount;
}

void CheckScreen(int screen) {
    if (!NamesScreen(screen))
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
}

// The link at position 1..4 as the editor reads it: a string shorter than 4
// characters has none.
int LinkAt(const std::string& text, int position) {
    return text.size() < 4 ? 0 : HexValue(text, position);
}

// Writes one link digit, reading a string shorter than 4 characters as "0000".
void SetLink(std::string& text, int position, int screen) {
    if (text.size() < 4)
        text = kEmptyScreen;
    text[static_cast<std::size_t>(position - 1)] = HexDigit(screen);
}

} // namespace

// ---- Renumbering -------------------------------------------------------------

Renumbering::Renumbering() {
    // Starts as the identity, entry 0 included, so Swap and Move need to write only the entries
    // that change.
    for (int screen = 0; screen <= kCount; ++screen)
        to_[static_cast<std::size_t>(screen)] = screen;
}

// Throws std::out_of_range for a number outside 1..20. With a equal to b both writes store the
// same number and the result is the identity.
Renumbering Renumbering::Swap(int a, int b) {
    CheckScreen(a);
    CheckScreen(b);
    Renumbering r;
    r.to_[static_cast<std::size_t>(a)] = b;
    r.to_[static_cast<std::size_t>(b)] = a;
    return r;
}

// Move(2, 5) sends 3 to 2, 4 to 3, 5 to 4 and 2 to 5; Move(5, 2) sends 2 to 3, 3 to 4, 4 to 5 and
// 5 to 2. Equal numbers skip both loops and give the identity.
Renumbering Renumbering::Move(int from, int to) {
    CheckScreen(from);
    CheckScreen(to);
    Renumbering r;
    if (from < to)
        for (int screen = from + 1; screen <= to; ++screen)
            r.to_[static_cast<std::size_t>(screen)] = screen - 1;
    else
        for (int screen = to; screen < from; ++screen)
            r.to_[static_cast<std::size_t>(screen)] = screen + 1;
    r.to_[static_cast<std::size_t>(from)] = to;
    return r;
}

int Renumbering::operator()(int screen) const {
    return NamesScreen(screen) ? to_[static_cast<std::size_t>(screen)] : screen;
}

Renumbering Renumbering::Inverse() const {
    Renumbering inverse;
    // Stores each old number under its new one. This fills every entry 1..20 because the table is
    // a permutation, which Swap and Move preserve.
    for (int screen = 1; screen <= kCount; ++screen)
        inverse.to_[static_cast<std::size_t>(to_[static_cast<std::size_t>(screen)])] = screen;
    return inverse;
}

bool Renumbering::IsIdentity() const {
    for (int screen = 1; screen <= kCount; ++screen)
        if (to_[static_cast<std::size_t>(screen)] != screen)
            return false;
    return true;
}

int Renumber(ScreenStrings& screens, const Renumbering& renumbering) {
    int rewritten = 0;
    // The result is built apart, since writing back in place would overwrite strings that have not
    // been read yet. After Swap(3, 7), a link 7 in screen 3's string becomes 3 and the string
    // itself lands at 7.
    ScreenStrings moved;
    for (int screen = 1; screen <= kCount; ++screen) {
        std::string text = std::move(screens[screen]);
        for (int position = 1; position <= 4; ++position) {
            const int link = LinkAt(text, position);
            const int renumbered = renumbering(link);
            // A string shorter than 4 characters reads as link 0, which stays 0, so it never
            // reaches SetLink and is not padded to "0000".
            if (renumbered != link) {
                SetLink(text, position, renumbered);
                ++rewritten;
            }
        }
        moved[renumbering(screen)] = std::move(text);
    }
    screens = std::move(moved);
    return rewritten;
}

// ---- Clearing and duplicating ------------------------------------------------

void ClearScreenState(ScreenState& screen) {
    // Neighbours and Colours are left alone on purpose: a cleared screen keeps its place among the
    // rooms and its look.
    screen.Slots.ClearAll();
    screen.Water = false;
}

std::string ClearedScreen(std::string_view text) {
    return TransformString(text, ClearTransform()).Text;
}

ScreenTransform ClearTransform() {
    ScreenTransform clear;
    clear.Apply = [](ScreenState& screen) {
        ClearScreenState(screen);
        return TransformResult{};
    };
    // "0000" and other strings this short hold nothing to clear.
    clear.ShortStringsStay = 5;
    return clear;
}

int FirstEmptyScreen(const ScreenStrings& screens) {
    // Compares the whole string, so a screen without walls or items that still has links or colour
    // letters does not count as empty.
    for (int screen = 1; screen <= kCount; ++screen)
        if (screens[screen] == kEmptyScreen)
            return screen;
    return 0;
}

std::string WithoutLinks(std::string_view text) {
    std::string copy(text);
    if (copy.size() >= 4)
        copy.replace(0, 4, kEmptyScreen);
    return copy;
}

// ---- Linking -----------------------------------------------------------------

bool LinkBothWays(ScreenStrings& screens, int a, int b, int side) {
    if (!NamesScreen(a) || !NamesScreen(b) || a == b || side < 1 || side > 4)
        return false;
    // With a = 3, b = 7 and side = 4 (Left), facing is 2 (Right): string 3 gets 7 at position 2
    // and string 7 gets 3 at position 4.
    const int facing = ReversePosition(side); // a's side that faces b
    // Drop the links the two digits held, with their way back.
    const auto dropWayBack = [&](int from, int position) {
        // The old neighbour loses its digit only if that digit really leads back here; if it names
        // another screen it stays. If screen 3 led Right to 5 and 5 led Left to 3, linking 3 Right
        // to 7 sets 5's Left to 0.
        const int old = LinkAt(screens[from], position);
        if (NamesScreen(old) && LinkAt(screens[old], ReversePosition(position)) == from)
            SetLink(screens[old], ReversePosition(position), 0);
    };
    // Both calls must come before the writes below, because they read the old digits those writes
    // replace. If a and b are already linked this way, the first call clears b's digit, the second
    // finds 0, and the writes restore the pair.
    dropWayBack(a, facing);
    dropWayBack(b, side);
    SetLink(screens[a], facing, b);
    SetLink(screens[b], side, a);
    return true;
}

int NearestSide(int x, int y, int width, int height) {
    // Compare the distances to the edges as fractions of the side lengths:
    // y / height against x / width, cross-multiplied.
    const long long w = width > 0 ? width : 1;
    const long long h = height > 0 ? height : 1;
    // The long long factor makes these products 64-bit. In a 200 x 100 rectangle the point (150,
    // 30) gives up 6000, down 14000, left 15000 and right 5000, so the smallest is right and the
    // result is 2.
    const long long up = y * w;
    const long long down = (h - y) * w;
    const long long left = x * h;
    const long long right = (w - x) * h;
    const long long vertical = std::min(up, down);
    const long long horizontal = std::min(left, right);
    // The ties settle the diagonals and the centre: equal vertical and horizontal distances go to
    // Up or Down, and the exact centre gives Up.
    if (vertical <= horizontal)
        return up <= down ? 1 : 3;
    return left <= right ? 4 : 2;
}

// ---- Paste -------------------------------------------------------------------

namespace {

// The first character of the text that is not printable ASCII (" " to "~"):
// its column (counting characters, as the text was shown) and its name
// ("U+00E9", or "byte 0xE9" where the bytes are no UTF-8). Column 0: none.
struct ForeignCharacter {
    int Column = 0;
    std::string Name;
};

ForeignCharacter FirstForeignCharacter(std::string_view text) {
    int column = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c & 0xC0) != 0x80)
            ++column; // a continuation byte belongs to the character before it
        if (c >= 0x20 && c < 0x7F)
            continue;
        char name[16];
        // The form for control characters, such as U+0009 for a tab; a byte from 0x80 up replaces
        // it below.
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        if (c >= 0x80) {
            // A whole, shortest UTF-8 sequence names its code point; anything else its byte.
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // Keeps the payload bits of the lead byte; each continuation byte then adds six. C3 A9
            // gives 3, then 3 * 64 + 41 = 233, shown as U+00E9.
            unsigned point = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
            // The length check comes first so that the loop does not read past the end of a
            // sequence cut short.
            bool whole = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
            for (int k = 1; whole && k < length; ++k) {
                const auto next =
                    static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
                whole = (next & 0xC0) == 0x80;
                point = (point << 6) | (next & 0x3Fu);
            }
            // Drops lead bytes above F4, overlong three- and four-byte forms, surrogates and
            // values above 10FFFF. Overlong two-byte forms are already out, since C0 and C1 get
            // length 0.
            whole = whole && c <= 0xF4 && !(length == 3 && point < 0x800) &&
                    !(length == 4 && (point < 0x10000 || point > 0x10FFFF)) &&
                    !(point >= 0xD800 && point <= 0xDFFF);
            if (whole)
                std::snprintf(name, sizeof name, "U+%04X", point);
            else
                std::snprintf(name, sizeof name, "byte 0x%02X", static_cast<unsigned>(c));
        }
        return {column, name};
    }
    return {};
}

} // namespace

PastedScreen ReadPastedScreen(std::string_view clipboard) {
    std::string_view text = clipboard;
    // Removes just one line end, CR LF as a pair. A second one stays and is refused below as more
    // than one line, while a text that was only a line end becomes empty.
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // The refusals in order: the first that holds is the one said.
    PastedScreen pasted;
    // The order matters: NUL, CR, LF and Ctrl-Z are also outside printable ASCII, so their own
    // messages have to be tried before the general one. The size is measured after the line end is
    // removed.
    if (text.empty())
        pasted.Refusal = "Not pasted: the clipboard holds no screen definition string.";
    else if (text.size() > kMaxPastedBytes)
        pasted.Refusal = "Not pasted: the clipboard text is longer than 4,096 bytes.";
    else if (text.find('\0') != std::string_view::npos)
        pasted.Refusal = "Not pasted: the clipboard text holds a NUL byte.";
    else if (text.find_first_of("\r\n") != std::string_view::npos)
        pasted.Refusal = "Not pasted: the clipboard text is more than one line.";
    else if (text.find('\x1a') != std::string_view::npos)
        pasted.Refusal = "Not pasted: the clipboard text holds a Ctrl-Z.";
    else if (const ForeignCharacter foreign = FirstForeignCharacter(text); foreign.Column > 0)
        pasted.Refusal = "Not pasted: the clipboard text holds " + foreign.Name + " at column " +
                         std::to_string(foreign.Column) +
                         "; a screen definition string is printable ASCII.";
    else
        pasted.Text = text;
    return pasted;
}

std::vector<int> LinksNotTaken(std::string_view text) {
    std::vector<int> positions;
    if (text.size() < kNeighbourCount)
        return positions; // read as "0000", every link taken
    for (int position = 1; position <= kNeighbourCount; ++position) {
        // Uses the same kNeighbourEntries limit that ScreenStateLoader::SetNeighbourIndex applies
        // during the load, so the two must change together.
        if (!SelectorTakes(HexValue(text, position), kNeighbourEntries))
            positions.push_back(position);
    }
    return positions;
}

std::vector<std::string> PasteIntoScreen(ScreenState& screen, std::string_view text,
                                         bool takeLinks) {
    // Copied before the load, which writes the pasted digits into Neighbours, and put back
    // afterwards when the links are to stay.
    const std::array<int, kNeighbourCount> links = screen.Neighbours;
    std::vector<std::string> messages = LoadScreenInto(screen, text).Messages;
    if (!takeLinks)
        screen.Neighbours = links;
    return messages;
}

PastedString PasteIntoString(std::string_view stored, std::string_view text, bool takeLinks) {
    TransformedString done = TransformString(stored, PasteTransform(std::string(text), takeLinks));
    return {std::move(done.Text), std::move(done.Result.Notices)};
}

ScreenTransform PasteTransform(std::string text, bool takeLinks) {
    ScreenTransform paste;
    // The lambda owns its copy of the text, so the transform can outlive the view or string it was
    // made from.
    paste.Apply = [pasted = std::move(text), takeLinks](ScreenState& screen) {
        return TransformResult{PasteIntoScreen(screen, pasted, takeLinks), {}};
    };
    // Has to agree with the takeLinks given to Apply, so that the flag tells the truth about
    // Neighbours.
    paste.WritesLinks = takeLinks;
    return paste;
}

// ---- Status texts ------------------------------------------------------------

std::string SwappedMessage(int a, int b) {
    return "Screens " + std::to_string(a) + " and " + std::to_string(b) + " swapped.";
}

std::string MovedMessage(int from, int to) {
    return "Screen " + std::to_string(from) + " moved to " + std::to_string(to) + ".";
}

std::string ClearedMessage(int screen) {
    return "Screen " + std::to_string(screen) + " cleared.";
}

std::string DuplicatedMessage(int from, int copy) {
    return "Screen " + std::to_string(from) + " duplicated into screen " + std::to_string(copy) +
           ".";
}

std::string NothingToDuplicateMessage(int screen) {
    return "Not duplicated: screen " + std::to_string(screen) + " is empty.";
}

std::string NoEmptyScreenMessage() {
    return "Not duplicated: no screen is empty (\"0000\").";
}

std::string PastedMessage(int screen, bool withLinks, const std::vector<int>& linksKept) {
    const std::string pasted = "Screen " + std::to_string(screen) + " pasted from the clipboard";
    if (!withLinks)
        return pasted + ", links kept.";
    if (linksKept.empty())
        return pasted + ", links included.";
    // Relies on LinksNotTaken listing each position at most once: four entries then mean that no
    // pasted link was taken.
    if (linksKept.size() == kNeighbourCount)
        return pasted + ", links kept: the pasted link digits are not valid.";
    std::string sides;
    for (std::size_t k = 0; k < linksKept.size(); ++k) {
        // Puts " and " before the last name and commas before the others: positions 1, 2 and 4
        // read "Up, Right and Left".
        if (k > 0)
            sides += k + 1 == linksKept.size() ? " and " : ", ";
        sides += DirectionName(linksKept[k]);
    }
    return pasted + ", links included but " + sides +
           " kept: " + (linksKept.size() == 1 ? "its pasted digit is" : "their pasted digits are") +
           " not valid.";
}

std::string LinkedMessage(int a, int b, int side) {
    const std::string sa = std::to_string(a);
    const std::string sb = std::to_string(b);
    // The side is where a stands in b's string, so a's own direction is the reverse: side 4 says a
    // links Right and b links Left.
    return "Screen " + sa + " links " + std::string(DirectionName(ReversePosition(side))) +
           " to screen " + sb + ", screen " + sb + " " + std::string(DirectionName(side)) +
           " to screen " + sa + ".";
}

} // namespace pimo
