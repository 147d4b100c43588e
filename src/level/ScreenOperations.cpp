#include "ScreenOperations.h"

#include "AutoReturn.h"
#include "HexDigit.h"
#include "ItemKind.h"
#include "LinkAnalysis.h"
#include "ScreenEncoder.h"
#include "ScreenStateLoader.h"

#include <algorithm>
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
    for (int screen = 0; screen <= kCount; ++screen)
        to_[static_cast<std::size_t>(screen)] = screen;
}

Renumbering Renumbering::Swap(int a, int b) {
    CheckScreen(a);
    CheckScreen(b);
    Renumbering r;
    r.to_[static_cast<std::size_t>(a)] = b;
    r.to_[static_cast<std::size_t>(b)] = a;
    return r;
}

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
    ScreenStrings moved;
    for (int screen = 1; screen <= kCount; ++screen) {
        std::string text = std::move(screens[screen]);
        for (int position = 1; position <= 4; ++position) {
            const int link = LinkAt(text, position);
            const int renumbered = renumbering(link);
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

namespace {

// Rides the loader's walk and notes where each item entry that places a
// player start begins.
class PlayerEntries : public ScreenStateLoader {
  public:
    explicit PlayerEntries(ScreenState& screen) : ScreenStateLoader(screen) {}

    void ItemEntry(int position) override { entry_ = position; }
    AddResult AddItem(int kind, int col, int row, int span) override {
        if (kind == ikPlayer && entry_ > 0)
            Positions.push_back(entry_);
        entry_ = 0;
        return ScreenStateLoader::AddItem(kind, col, row, span);
    }

    std::vector<int> Positions; // 1-based, in the order of the string

  private:
    int entry_ = 0;
};

} // namespace

WithoutPlayer WithoutPlayerStart(std::string_view text) {
    ScreenState screen;
    PlayerEntries entries(screen);
    LoadScreen(text, entries);
    WithoutPlayer out{std::string(text), static_cast<int>(entries.Positions.size())};
    for (auto k = entries.Positions.rbegin(); k != entries.Positions.rend(); ++k)
        out.Text.erase(static_cast<std::size_t>(*k - 1), 3);
    return out;
}

// ---- Linking -----------------------------------------------------------------

bool LinkBothWays(ScreenStrings& screens, int a, int b, int side) {
    if (!NamesScreen(a) || !NamesScreen(b) || a == b || side < 1 || side > 4)
        return false;
    const int facing = ReversePosition(side); // a's side that faces b
    // Drop the links the two digits held, with their way back.
    const auto dropWayBack = [&](int from, int position) {
        const int old = LinkAt(screens[from], position);
        if (NamesScreen(old) && LinkAt(screens[old], ReversePosition(position)) == from)
            SetLink(screens[old], ReversePosition(position), 0);
    };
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
    const long long up = y * w;
    const long long down = (h - y) * w;
    const long long left = x * h;
    const long long right = (w - x) * h;
    const long long vertical = std::min(up, down);
    const long long horizontal = std::min(left, right);
    if (vertical <= horizontal)
        return up <= down ? 1 : 3;
    return left <= right ? 4 : 2;
}

// ---- Paste -------------------------------------------------------------------

PastedScreen ReadPastedScreen(std::string_view clipboard) {
    std::string_view text = clipboard;
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    PastedScreen pasted;
    if (text.empty())
        pasted.Refusal = "Not pasted: the clipboard holds no screen definition string.";
    else if (text.size() > kMaxPastedBytes)
        pasted.Refusal = "Not pasted: the clipboard text is longer than 4,096 bytes.";
    else if (text.find_first_of("\r\n") != std::string_view::npos)
        pasted.Refusal = "Not pasted: the clipboard text is more than one line.";
    else if (text.find('\x1a') != std::string_view::npos)
        pasted.Refusal = "Not pasted: the clipboard text holds a Ctrl-Z.";
    else
        pasted.Text = text;
    return pasted;
}

std::vector<std::string> PasteIntoScreen(ScreenState& screen, std::string_view text,
                                         bool takeLinks) {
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
    paste.Apply = [pasted = std::move(text), takeLinks](ScreenState& screen) {
        return TransformResult{PasteIntoScreen(screen, pasted, takeLinks), {}};
    };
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

std::string PastedMessage(int screen, bool withLinks) {
    return "Screen " + std::to_string(screen) + " pasted from the clipboard" +
           (withLinks ? ", links included." : ", links kept.");
}

std::string LinkedMessage(int a, int b, int side) {
    const std::string sa = std::to_string(a);
    const std::string sb = std::to_string(b);
    return "Screen " + sa + " links " + std::string(DirectionName(ReversePosition(side))) +
           " to screen " + sb + ", screen " + sb + " " + std::string(DirectionName(side)) +
           " to screen " + sa + ".";
}

} // namespace pimo
