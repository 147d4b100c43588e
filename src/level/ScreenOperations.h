#pragma once

#include "ScreenState.h"
#include "ScreenStrings.h"
#include "ScreenTransform.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// Screens as units: renumbering (swap, move), clearing, duplicating, linking
// two screens both ways and pasting a screen string from the clipboard. Each
// works on the level's 20 strings (or, for the screen being edited, on its
// ScreenState) and keeps every neighbour link leading to the same room.

// ---- Renumbering -------------------------------------------------------------

// Where each screen goes when screens take new numbers: a permutation of 1..20.
class Renumbering {
  public:
    Renumbering(); // every screen keeps its number

    // a and b exchange numbers.
    static Renumbering Swap(int a, int b);
    // `from` takes number `to`; the screens between shift by one towards `from`.
    static Renumbering Move(int from, int to);

    // The new number of a screen 1..20; any other number is no screen and
    // stays as it is.
    int operator()(int screen) const;
    // The renumbering that takes every screen back.
    Renumbering Inverse() const;
    bool IsIdentity() const;

  private:
    std::array<int, ScreenStrings::kScreenCount + 1> to_{}; // by old number; [0] unused
};

// Moves every screen's string to its new number and rewrites each neighbour
// digit that names a screen 1..20 to that screen's new number, so every link
// still leads to the same room. A digit that names no screen (0, or a value
// outside 1..20) and a string shorter than 4 characters, which has no links,
// stay as they are; a digit is rewritten only when its screen's number
// changes. Returns the number of digits rewritten.
int Renumber(ScreenStrings& screens, const Renumbering& renumbering);

// ---- Clearing and duplicating ------------------------------------------------

// Takes the walls, the items and the water bar off a screen being edited;
// its links and colours stay.
void ClearScreenState(ScreenState& screen);

// A stored screen without walls, items and water: its four link bytes as
// they are, its colours as the loader reads them. A string of 5 characters
// or fewer holds nothing to clear and is returned unchanged.
std::string ClearedScreen(std::string_view text);

// The lowest screen whose string is exactly "0000", or 0 when none is.
int FirstEmptyScreen(const ScreenStrings& screens);

// A copy of a stored screen with its four links cleared; a string shorter
// than 4 characters has no links and is copied as it is.
std::string WithoutLinks(std::string_view text);

// ---- Linking -----------------------------------------------------------------

// Links screen `a` and screen `b` both ways, `a` placed on `side` of `b`
// (the position 1..4 of `b`'s string that names `a`: Up, Right, Down, Left):
// b's link on that side becomes a, and a's link on the opposite side
// becomes b. A link either digit held before is dropped with its way back:
// a screen that linked back to a (or b) on the facing side loses that link,
// so no one-way link is left behind. A string shorter than 4 characters is
// read as "0000" and takes the links. Returns false, changing nothing, when
// a and b are the same screen or either or the side is out of range.
bool LinkBothWays(ScreenStrings& screens, int a, int b, int side);

// The side (1..4: Up, Right, Down, Left) of a rectangle of width x height
// nearest a point inside it, (0, 0) being its top-left corner: the rectangle
// is split along its diagonals; on a diagonal Up and Down win over Left and
// Right.
int NearestSide(int x, int y, int width, int height);

// ---- Paste -------------------------------------------------------------------

// The most bytes a pasted screen string may have.
constexpr std::size_t kMaxPastedBytes = 4096;

// Clipboard text read as one screen definition string.
struct PastedScreen {
    std::string Text;    // the string, its trailing line end removed
    std::string Refusal; // empty when the text is one screen string; else why not
};

// One line of at most 4,096 bytes of printable ASCII (" " to "~"), the
// characters of a screen definition string; one line end (CR LF, LF or CR) at
// its end is ignored. Refuses, in this order: an empty text, a longer one, a
// NUL byte, a CR or LF inside, a Ctrl-Z, any other character (named with its
// column).
PastedScreen ReadPastedScreen(std::string_view clipboard);

// The link positions (1..4: Up, Right, Down, Left) whose digit in a pasted
// string the loader does not take: the screen keeps its own link there.
std::vector<int> LinksNotTaken(std::string_view text);

// Loads a pasted string into the screen being edited as the loader loads it:
// its walls, items, colours and water replace the screen's own. The screen
// keeps its neighbour links unless takeLinks. Returns the load's messages.
std::vector<std::string> PasteIntoScreen(ScreenState& screen, std::string_view text,
                                         bool takeLinks);

// The same on a stored screen: loaded, pasted into and encoded again. Kept
// links are the stored string's own four bytes.
struct PastedString {
    std::string Text;
    std::vector<std::string> Messages;
};
PastedString PasteIntoString(std::string_view stored, std::string_view text, bool takeLinks);

// ---- As transforms of one screen ---------------------------------------------

// Clear and paste as the document and pimo-level run them, on the screen
// being edited and on stored strings alike (ClearedScreen and PasteIntoString
// are their stored forms).
ScreenTransform ClearTransform();
ScreenTransform PasteTransform(std::string text, bool takeLinks);

// ---- Status texts ------------------------------------------------------------

std::string SwappedMessage(int a, int b);          // "Screens 3 and 7 swapped."
std::string MovedMessage(int from, int to);        // "Screen 3 moved to 7."
std::string ClearedMessage(int screen);            // "Screen 3 cleared."
std::string DuplicatedMessage(int from, int copy); // "Screen 3 duplicated into screen 8."
std::string NothingToDuplicateMessage(int screen); // screen is "0000"
std::string NoEmptyScreenMessage();
// With links, says which of them the screen kept (LinksNotTaken).
std::string PastedMessage(int screen, bool withLinks, const std::vector<int>& linksKept = {});
// "Screen 3 links Right to screen 7, screen 7 Left to screen 3."
std::string LinkedMessage(int a, int b, int side);

} // namespace pimo
