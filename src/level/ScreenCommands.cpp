/*
 * Holds the table of commands that act on a whole screen and the lookups into it. A row ties a
 * name and its texts to two functions: one works through an open LevelDocument and returns its
 * LevelChange, the other changes a level's ScreenStrings directly and returns a refusal, empty on
 * success. The functions here pass a second screen number on unchecked, so SecondScreenRefusal has
 * to be asked before a row that takes one is run.
 */
#include "ScreenCommands.h"

#include "ItemKind.h"
#include "LevelDocument.h"
#include "Mirror.h"
#include "ScreenOperations.h"
#include "ScreenTransform.h"

#include <array>

namespace pimo {

namespace {

// A transform of a stored string in a level file.
LevelCommandResult TransformOnLevel(ScreenStrings& screens, int screen,
                                    const ScreenTransform& transform) {
    // The transform builds a new string beside its result, so the stored one is replaced only once
    // no refusal is found.
    TransformedString done = TransformString(screens[screen], transform);
    if (!done.Result.Refusal.empty())
        return {done.Result.Refusal};
    screens[screen] = std::move(done.Text);
    return {};
}

// ---- The rows' functions -------------------------------------------------------------

LevelChange ClearRun(LevelDocument& document, int screen, int, bool) {
    // The unnamed parameters are unused, but all Run functions need the one signature the table's
    // pointer has; the same holds for the OnLevel functions.
    return document.TransformScreen(screen, ClearTransform(), ClearedMessage(screen));
}
LevelCommandResult ClearOnLevel(ScreenStrings& screens, int screen, int, bool) {
    return TransformOnLevel(screens, screen, ClearTransform());
}

LevelChange SwapRun(LevelDocument& document, int screen, int other, bool) {
    return document.SwapScreens(screen, other);
}
LevelCommandResult SwapOnLevel(ScreenStrings& screens, int screen, int other, bool) {
    // Renumber gets the whole set of strings, because links to either screen can stand in any
    // other screen.
    Renumber(screens, Renumbering::Swap(screen, other));
    return {};
}

LevelChange MoveRun(LevelDocument& document, int screen, int other, bool) {
    return document.MoveScreen(screen, other);
}
LevelCommandResult MoveOnLevel(ScreenStrings& screens, int screen, int other, bool) {
    // Moving screen 2 to 5 makes the old 3, 4 and 5 into 2, 3 and 4.
    Renumber(screens, Renumbering::Move(screen, other));
    return {};
}

LevelChange DuplicateRun(LevelDocument& document, int screen, int, bool) {
    return document.DuplicateScreen(screen);
}
LevelCommandResult DuplicateOnLevel(ScreenStrings& screens, int screen, int, bool) {
    const int copy = FirstEmptyScreen(screens);
    // Tested before the lack of a free screen, so an empty source gets its own message even in a
    // full level.
    if (screens[screen] == kEmptyScreen)
        return {NothingToDuplicateMessage(screen)};
    if (copy == 0)
        return {NoEmptyScreenMessage()};
    // The source string is left alone: links are taken out of the copy first, then the player
    // start, unless the copy lands on the screen that may hold one.
    screens[copy] = WithoutLinks(screens[screen]);
    if (copy != kPlayerStartScreen)
        screens[copy] = WithoutPlayerStart(screens[copy]).Text;
    return {};
}

LevelChange MirrorRun(LevelDocument& document, int screen, int, bool upDown) {
    // One axis feeds both the transform and the message, so the status text names the mirror that
    // was made.
    const MirrorAxis axis = upDown ? MirrorAxis::UpDown : MirrorAxis::LeftRight;
    return document.TransformScreen(screen, MirrorTransform(axis),
                                    ScreenMirroredMessage(screen, axis));
}
// A piece without a place in the mirror image comes back as the refusal, with the stored string
// unchanged.
LevelCommandResult MirrorOnLevel(ScreenStrings& screens, int screen, int, bool upDown) {
    return TransformOnLevel(screens, screen,
                            MirrorTransform(upDown ? MirrorAxis::UpDown : MirrorAxis::LeftRight));
}

// Values are matched to the fields of ScreenCommand by position, so a new field in the middle
// shifts every row; fields left off at the end keep their defaults. The size must grow with a new
// row: too small does not compile, too large leaves blank rows that the menus would also get. The
// rows for copy and paste have null functions, so a caller must test Run and RunOnLevel before
// calling them.
constexpr std::array<ScreenCommand, 7> kCommands{{
    {"copy", "Copy screen", "", false, false, "", "", nullptr, nullptr},
    {"paste", "Paste screen", "", false, false, "", "", nullptr, nullptr},
    {"clear", "Clear screen",
     "      Takes the walls, items and water bar off screen N (1..20); its\n"
     "      links and colours stay.\n",
     false, false, "", "", ClearRun, ClearOnLevel, "", ""},
    {"swap", "Swap with screen N…",
     "      Screens A and B (1..20) exchange numbers, and every neighbour link in\n"
     "      the level that names either of them is rewritten, so each link still\n"
     "      leads to the same screen.\n",
     true, true, "Swap with screen", "Swap screen %1 with screen (1 to 20):", SwapRun, SwapOnLevel,
     "Not swapped", "screen %1 cannot be swapped with itself."},
    {"move", "Move to screen N…",
     "      Screen A takes number B and the screens between shift by one towards\n"
     "      A, links rewritten the same way. Links that name no screen of 1..20\n"
     "      are left as they are.\n",
     true, false, "Move to screen", "Move screen %1 to screen (1 to 20):", MoveRun, MoveOnLevel,
     "Not moved", "screen %1 has that number already."},
    {"duplicate", "Duplicate",
     "      Copies screen N (1..20), its links cleared, into the first empty\n"
     "      (\"0000\") screen; a player start stays out of any screen but 1.\n",
     false, false, "", "", DuplicateRun, DuplicateOnLevel, "", ""},
    {"mirror", "Mirror left-right",
     "      Mirrors screen N (1..20) left-right: each wall and item keeps its rows\n"
     "      and takes the mirrored columns. --up-down mirrors it up-down: the\n"
     "      first and third wall rows change places and each item's rows are\n"
     "      reflected. Links, colours and the water bar stay. When a piece has\n"
     "      no place in the mirror image, nothing changes and the message says\n"
     "      which.\n",
     false, true, "", "", MirrorRun, MirrorOnLevel, "", "", "--up-down", "Mirror up-down"},
}};

} // namespace

// The span points into the constant table, so it stays valid for the whole run of the program.
std::span<const ScreenCommand> ScreenCommands() {
    return kCommands;
}

std::string SecondScreenRefusal(const ScreenCommand& row, int screen, int other) {
    if (!row.SecondScreen)
        return {};
    const std::string notDone(row.NotDone);
    // The range is judged before sameness: swapping screen 3 with 25 gives "Not swapped: 25 is no
    // screen number; screens go from 1 to 20."
    if (other < 1 || other > ScreenStrings::kScreenCount)
        return notDone + ": " + std::to_string(other) +
               " is no screen number; screens go from 1 to " +
               std::to_string(ScreenStrings::kScreenCount) + ".";
    if (other != screen)
        return {};
    std::string same(row.SameScreen);
    const std::string number = std::to_string(screen);
    // The number put in contains no "%1", so searching again from the same place finds only later
    // ones and the loop ends. For a move of screen 4 to itself the result is "Not moved: screen 4
    // has that number already."
    for (std::size_t at = same.find("%1"); at != std::string::npos; at = same.find("%1", at))
        same.replace(at, 2, number);
    return notDone + ": " + same;
}

// The name must match exactly, including case; the pointer returned leads into the constant table
// and is not to be freed.
const ScreenCommand* FindScreenCommand(std::string_view name) {
    for (const ScreenCommand& command : kCommands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace pimo
