/*
 * Checks that screens and selections can be mirrored left-right or up-down, and that mirroring
 * twice leads back to the start. The first tests work on a ScreenState or its string through
 * MirrorScreenState and TransformString, the next on a selected group of slots, and then the same
 * operations run through LevelDocument with its undo history and through the "mirror" command row.
 * The last tests take the fuzzers' seed inputs and random screens, bring them to their stored form
 * and compare the findings of the level checker before and after. A refused mirror must leave its
 * input as it was and give the reason as text.
 */
#include "level/Mirror.h"

#include "level/ItemKind.h"
#include "level/LevelDocument.h"
#include "level/ScreenCommands.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"
#include "levelcheck/LevelChecker.h"
#include "levelcheck/ScreenCheck.h"
#include "levelfile/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pimo {
namespace {

constexpr MirrorAxis kLR = MirrorAxis::LeftRight;
constexpr MirrorAxis kUD = MirrorAxis::UpDown;

// Slots are filled in list order from slot 1, so the position of a piece in the list is the slot
// number that the selections below refer to.
ItemSlotTable SlotsOf(const std::vector<TItemSlot>& pieces) {
    ItemSlotTable slots;
    for (const TItemSlot& p : pieces)
        slots.Add(p.Kind, p.Col, p.Row, p.Span);
    return slots;
}

// Slots are numbered from 1, and a Kind of 0 marks a free one, which is skipped.
std::vector<TItemSlot> PiecesOf(const ItemSlotTable& slots) {
    std::vector<TItemSlot> pieces;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot)
        if (slots[slot].Kind != 0)
            pieces.push_back(slots[slot]);
    return pieces;
}

std::string Print(const std::vector<TItemSlot>& pieces) {
    std::string text;
    for (const TItemSlot& p : pieces)
        text += KindWords(p.Kind) + "(" + std::to_string(p.Col) + "," + std::to_string(p.Row) +
                "," + std::to_string(p.Span) + ") ";
    return text;
}

// ---- One screen ----------------------------------------------------------------------

TEST(MirrorScreen, EachPieceTakesItsMirrorPlace) {
    // {Col, Row, Span, Kind}
    const struct Case {
        const char* Name;
        MirrorAxis Axis;
        TItemSlot Before;
        TItemSlot After;
    } cases[] = {
        {"spider at column 1 to 31", kLR, {1, 4, 2, ikSpider}, {31, 4, 2, ikSpider}},
        {"key, one cell wide, at column 1 to 32", kLR, {1, 9, 2, ikKeyR}, {32, 9, 2, ikKeyR}},
        {"moth, five cells wide", kLR, {3, 2, 2, ikMoth}, {26, 2, 2, ikMoth}},
        {"lamp, one cell wide, at column 32 to 1", kLR, {32, 5, 2, ikLight}, {1, 5, 2, ikLight}},
        {"picture-less item, three cells wide", kLR, {1, 1, 2, 22}, {30, 1, 2, 22}},
        {"wall keeps its width", kLR, {5, 8, 4, ikWall}, {25, 8, 4, ikWall}},
        {"wall past column 32 only counts to it", kLR, {31, 3, 5, ikWall}, {1, 3, 2, ikWall}},
        {"whole-width wall", kLR, {1, 13, 32, ikWall}, {1, 13, 32, ikWall}},
        {"first wall row to the third", kUD, {5, 3, 4, ikWall}, {5, 13, 4, ikWall}},
        {"third wall row to the first", kUD, {5, 13, 4, ikWall}, {5, 3, 4, ikWall}},
        {"second wall row stays", kUD, {5, 8, 4, ikWall}, {5, 8, 4, ikWall}},
        {"palette wall keeps its place in the second row",
         kUD,
         {15, 7, 2, ikWall},
         {15, 7, 2, ikWall}},
        {"spider, two cells high, at row 1 to 16",
         kUD,
         {10, 1, 2, ikSpider},
         {10, 16, 2, ikSpider}},
        {"player start, 139 pixels high: four cells",
         kUD,
         {2, 1, 2, ikPlayer},
         {2, 14, 2, ikPlayer}},
        {"moth at row 13 to 1", kUD, {7, 13, 2, ikMoth}, {7, 1, 2, ikMoth}},
        {"key at row 17 to 1", kUD, {30, 17, 2, ikKeyG}, {30, 1, 2, ikKeyG}},
        {"bat, three cells high", kUD, {4, 6, 2, ikBat}, {4, 10, 2, ikBat}},
    };
    // Left-right, a piece w cells wide at column c goes to column 34 - w - c: the moth, five wide
    // at column 3, lands at 26. Up-down, an item h cells high at row r goes to row 19 - h - r,
    // since items have 17 rows: the bat, three high at row 6, lands at 10. Walls only trade the
    // first and third wall rows. An item's Span stays 2 whatever its width in cells; only a wall's
    // Span is its width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScreenState screen;
        screen.Slots = SlotsOf({c.Before});
        screen.Water = true;
        screen.Neighbours = {1, 2, 3, 4};
        screen.Colours = {5, 6, 7};
        // The expected screen differs in its slots alone, so water, neighbours and colours have to
        // come through a mirror untouched, even the left and right neighbours on a left-right
        // mirror.
        ScreenState expected = screen;
        expected.Slots = SlotsOf({c.After});
        EXPECT_EQ(MirrorScreenState(screen, c.Axis), "");
        EXPECT_EQ(screen, expected) << Print(PiecesOf(screen.Slots));
        EXPECT_EQ(MirrorScreenState(screen, c.Axis), "");
        // The way back is compared as encoded strings, not as slots. The wall at column 31 with
        // span 5 is cut to the 2 cells on the screen, so its slot comes back with span 2 although
        // the stored bytes are the same.
        ScreenState before = screen;
        before.Slots = SlotsOf({c.Before});
        EXPECT_EQ(EncodeScreen(screen), EncodeScreen(before)) << "twice gives the same bytes back";
    }
}

// The ranges in the messages follow from the size of the piece: a spider is two cells wide, so it
// can start at columns 1 to 31, and a moth is five cells high, so it can start at rows 1 to 13.
TEST(MirrorScreen, APieceWithoutAPlaceRefusesTheWholeMirror) {
    const struct Case {
        const char* Name;
        MirrorAxis Axis;
        TItemSlot Piece;
        const char* Refusal;
    } cases[] = {
        {"spider over the right edge",
         kLR,
         {32, 4, 2, ikSpider},
         "Not mirrored: Spider at column 32, row 4 has no place in the mirror image (columns 1 "
         "to 31 only)."},
        {"moth reaching into the water row",
         kUD,
         {7, 15, 2, ikMoth},
         "Not mirrored: Moth at column 7, row 15 has no place in the mirror image (rows 1 to 13 "
         "only)."},
        {"item in row 0",
         kUD,
         {3, 0, 2, ikKeyM},
         "Not mirrored: Magenta key at column 3, row 0 has no place in the mirror image (rows 1 "
         "to 17 only)."},
        {"item in column 0",
         kLR,
         {0, 3, 2, ikKeyM},
         "Not mirrored: Magenta key at column 0, row 3 has no place in the mirror image (columns "
         "1 to 32 only)."},
        {"wall below the wall rows",
         kUD,
         {3, 16, 2, ikWall},
         "Not mirrored: Wall at column 3, row 16 lies in no wall row."},
        {"one-cell wall at column 1 would be a lone cell at column 32",
         kLR,
         {1, 8, 1, ikWall},
         "Not mirrored: the wall cell at column 1 of wall row 2 would be a lone wall cell at "
         "column 32, which a screen string cannot hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScreenState screen;
        // A spider that could be mirrored sits in slot 1, before the piece that cannot. If the
        // mirror wrote pieces one by one before finding the refusal, this spider would have moved
        // and the comparison with the earlier state would fail.
        screen.Slots = SlotsOf({{10, 4, 2, ikSpider}, c.Piece});
        const ScreenState before = screen;
        EXPECT_EQ(MirrorScreenState(screen, c.Axis), c.Refusal);
        EXPECT_EQ(screen, before);
    }
}

TEST(MirrorScreen, StoredStringsKeepTheirLinksAsWritten) {
    // After the four link characters come three wall rows, a colour letter followed by run lengths
    // that alternate between wall and gap, beginning with wall. "k044O" is no wall, gap 4, wall 4,
    // gap 24; mirrored left-right it reads "k0O44". An item entry is a kind letter, a row and a
    // column: "e4A" is a spider at row 4, column 10, which goes to column 22, 'M', or to row 13,
    // 'D'. Up-down swaps the runs of the outer rows, but their colour letters stay.
    const struct Case {
        const char* Name;
        MirrorAxis Axis;
        const char* Before;
        const char* After;
    } cases[] = {
        {"wall and spider", kLR, "30C1c0Wk044Od0We4A", "30C1c0Wk0O44d0We4M"},
        {"wall and spider", kUD, "30C1c0Wk044Od0We4A", "30C1c0Wk044Od0WeDA"},
        {"three rows, player, raft and water", kLR, "020Ka3Q3o0Wh0J2AaE2hHFs00",
         "020Ka3Q3o0Wh0B2JaEUhHHs00"},
        {"three rows, player, raft and water", kUD, "020Ka3Q3o0Wh0J2AaE2hHFs00",
         "020Ka0J2Bo0Wh3Q3a12h1Fs00"},
        {"links outside 0..20 stay as written", kLR, "Z:~!c0Wk0Wd0We4A", "Z:~!c0Wk0Wd0We4M"},
        {"the empty screen", kLR, "0000", "0000"},
        {"neighbours only", kUD, "12340", "12340"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (c.Axis == kLR ? " left-right" : " up-down"));
        const TransformedString once = TransformString(c.Before, MirrorTransform(c.Axis));
        EXPECT_EQ(once.Result.Refusal, "");
        EXPECT_EQ(once.Text, c.After);
        // The form the editor stores: loaded and encoded, the links as written.
        const std::string stored =
            std::string(c.Before).size() <= 5
                ? c.Before
                : TransformString(c.Before, {[](ScreenState&) { return TransformResult{}; }}).Text;
        // The input itself is not the right thing to compare with, as it need not be in stored
        // form. The runs of "h0J2A" add up to 31 cells, and encoding writes the last gap as 'B' to
        // fill all 32.
        EXPECT_EQ(TransformString(once.Text, MirrorTransform(c.Axis)).Text, stored)
            << "twice gives the stored form back";
    }
}

// ---- A selection ----------------------------------------------------------------------

Selection Of(std::initializer_list<int> slots) {
    Selection s;
    for (int slot : slots)
        s.Add(slot);
    return s;
}

TEST(MirrorGroup, WithinThePlaceTheGroupTakes) {
    // Slots: 1 wall row 1 at 5..8, 2 spider (10,4), 3 key (14,6), 4 wall row 3 at 20..21,
    // 5 bat (25,10).
    const ItemSlotTable slots = SlotsOf({{5, 3, 4, ikWall},
                                         {10, 4, 2, ikSpider},
                                         {14, 6, 2, ikKeyG},
                                         {20, 13, 2, ikWall},
                                         {25, 10, 2, ikBat}});
    // The mirror line is the middle of the cells the group covers, not of the screen. Spider and
    // key cover columns 10 to 14, so the two-cell spider goes from 10 to 13 and the key from 14 to
    // 10. Up-down, the three items cover rows 4 to 12: the spider moves to 11, the key to 10 and
    // the bat to 4. A single piece is its own range and stays.
    const struct Case {
        const char* Name;
        MirrorAxis Axis;
        Selection Group;
        std::map<int, TItemSlot> Moved; // the slots that change, as they end
    } cases[] = {
        {"spider and key: columns 10 to 14",
         kLR,
         Of({2, 3}),
         {{2, {13, 4, 2, ikSpider}}, {3, {10, 6, 2, ikKeyG}}}},
        {"one piece stays where it is", kLR, Of({2}), {}},
        {"both walls: columns 5 to 21",
         kLR,
         Of({1, 4}),
         {{1, {18, 3, 4, ikWall}}, {4, {5, 13, 2, ikWall}}}},
        {"walls change rows, items within their own rows",
         kUD,
         Of({1, 2, 3, 4, 5}),
         {{1, {5, 13, 4, ikWall}},
          {2, {10, 11, 2, ikSpider}},
          {3, {14, 10, 2, ikKeyG}},
          {4, {20, 3, 2, ikWall}},
          {5, {25, 4, 2, ikBat}}}},
        {"one wall keeps its row", kUD, Of({4}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const GroupMirror mirror = MirrorGroup(slots, c.Group, c.Axis);
        ASSERT_EQ(mirror.Refusal, "");
        // Moved names the whole selection, including pieces that end up where they began.
        EXPECT_EQ(mirror.Moved, c.Group.Slots());
        // The loop covers the unselected and free slots too, so a mirror that disturbed a piece
        // outside the group would show here.
        for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
            const auto moved = c.Moved.find(slot);
            EXPECT_EQ(mirror.Slots[slot], moved == c.Moved.end() ? slots[slot] : moved->second)
                << "slot " << slot;
        }
        EXPECT_EQ(MirrorGroup(mirror.Slots, c.Group, c.Axis).Slots, slots) << "twice";
    }
}

TEST(MirrorGroup, RefusedWhenAPieceWouldLeaveTheScreenOrNothingIsSelected) {
    const ItemSlotTable slots =
        SlotsOf({{1, 1, 2, ikKeyG}, {32, 5, 2, ikSpider}, {7, 15, 2, ikMoth}, {3, 16, 2, ikWall}});
    // The spider at column 32 reaches into column 33, so the group covers columns 1 to 33 and the
    // key would land at 33.
    EXPECT_EQ(MirrorGroup(slots, Of({1, 2}), kLR).Refusal,
              "Not mirrored: Green key at column 1, row 1 would leave the screen.");
    // The moth covers rows 15 to 19, which would send the key from row 1 to row 19, below the last
    // item row.
    EXPECT_EQ(MirrorGroup(slots, Of({1, 3}), kUD).Refusal,
              "Not mirrored: Green key at column 1, row 1 would leave the screen.");
    EXPECT_EQ(MirrorGroup(slots, Of({4}), kUD).Refusal,
              "Not mirrored: Wall at column 3, row 16 lies in no wall row.");
    EXPECT_EQ(MirrorGroup(slots, Of({}), kLR).Refusal, "Nothing to mirror: nothing is selected.");
    EXPECT_EQ(MirrorGroup(slots, Of({1, 2}), kLR).Slots, slots);
    // The range is now the spider's own two cells, so nothing moves, and hanging over the edge is
    // no reason to refuse.
    EXPECT_EQ(MirrorGroup(slots, Of({2}), kLR).Refusal, "") << "alone it stays where it is";
}

// Here a lone wall cell at column 32 is accepted and reported, where the mirror of a whole screen
// refuses it. The group covers columns 1 to 32, so the one-cell wall goes from 1 to 32, and the
// message warns that it will not be stored.
TEST(MirrorGroup, SaysWhenAWallEndsInALoneCellAtColumn32) {
    const ItemSlotTable slots = SlotsOf({{1, 8, 1, ikWall}, {32, 9, 2, ikKeyR}});
    const GroupMirror mirror = MirrorGroup(slots, Of({1, 2}), kLR);
    ASSERT_EQ(mirror.Refusal, "");
    EXPECT_EQ(mirror.LoneCellRows, std::vector<int>{2});
    EXPECT_EQ(GroupMirroredMessage(mirror, kLR),
              "2 mirrored left-right; a lone wall cell at column 32 of wall row 2 cannot be "
              "stored and is dropped.");
}

// ---- The document and the command table ------------------------------------------------

TEST(MirrorInTheDocument, TheGroupMirrorIsOneStepAndItsWallsTakeTheirRowsColour) {
    LevelDocument doc;
    doc.SetColourDefaults(); // 2, 10, 3
    // The arguments are kind, column, row and span. The three pieces land in slots 1 to 3, the
    // ones selected below.
    doc.AddItem(ikWall, 5, 3, 4);
    doc.AddItem(ikWall, 20, 8, 2);
    doc.AddItem(ikSpider, 10, 4, 2);
    const EditedScreen before = doc.Edited();
    const int steps = doc.History().UndoCount();
    const LevelChange change = doc.MirrorGroup(Of({1, 2, 3}), kUD);
    EXPECT_EQ(change.StepText, "3 mirrored up-down.");
    EXPECT_EQ(doc.History().UndoCount(), steps + 1);
    // The selected walls take up the first and second wall rows, so they swap within those two; on
    // a whole-screen mirror the first row would go to the third.
    EXPECT_EQ(doc.Slots()[1].Row, 8);
    EXPECT_EQ(doc.Slots()[2].Row, 3);
    // A wall's shade comes from the row it stands in, so both walls change colour without any
    // colour being edited.
    EXPECT_EQ(doc.WallShade(1), 10) << "the second row's colour";
    EXPECT_EQ(doc.WallShade(2), 2) << "the first row's colour";
    doc.Undo();
    EXPECT_EQ(doc.Edited(), before);

    // An empty selection is reported through Status and adds no undo step, so the count stays
    // where the undo left it.
    const LevelChange refused = doc.MirrorGroup(Selection(), kLR);
    EXPECT_EQ(refused.Status, std::vector<std::string>{"Nothing to mirror: nothing is selected."});
    EXPECT_EQ(doc.History().UndoCount(), steps);
}

// The same row runs on a document, where screen 1 is the one being edited and screen 2 is only
// stored, and on bare level strings without a document. All three ways have to give the same text.
TEST(MirrorInTheDocument, TheCommandRowMirrorsTheEditedAndAStoredScreenAlike) {
    const ScreenCommand* row = FindScreenCommand("mirror");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Flag, "--up-down");
    EXPECT_EQ(row->MenuText, "Mirror left-right");
    EXPECT_EQ(row->FlagMenuText, "Mirror up-down");
    const std::string text = "30C1c0Wk044Od0We4A";
    for (const bool upDown : {false, true}) {
        SCOPED_TRACE(upDown ? "up-down" : "left-right");
        ScreenStrings level;
        level[1] = text;
        level[2] = text;
        LevelDocument doc;
        doc.OpenLevel(level, "read", {});
        const LevelChange edited = row->Run(doc, 1, 0, upDown);
        const LevelChange stored = row->Run(doc, 2, 0, upDown);
        EXPECT_EQ(edited.StepText, upDown ? "Screen 1 mirrored up-down."
                                          : "Screen 1 mirrored "
                                            "left-right.");
        EXPECT_EQ(stored.StepText, upDown ? "Screen 2 mirrored up-down."
                                          : "Screen 2 mirrored "
                                            "left-right.");
        const std::string expected = upDown ? "30C1c0Wk044Od0WeDA" : "30C1c0Wk0O44d0We4M";
        EXPECT_EQ(doc.LevelString(1), expected);
        EXPECT_EQ(doc.LevelString(2), expected);
        // RunOnLevel changes the strings it is given, so it works on a copy and leaves the input
        // for comparison.
        ScreenStrings onLevel = level;
        EXPECT_EQ(row->RunOnLevel(onLevel, 2, 0, upDown).Refusal, "");
        EXPECT_EQ(onLevel[2], expected);
        // Both runs above were steps of their own, so it takes two undos to get back to the level
        // as it was read.
        doc.Undo();
        doc.Undo();
        EXPECT_EQ(doc.LevelString(2), text);
    }
    // A refusal changes nothing and says why.
    ScreenStrings level;
    level[3] = "0000c0Wk0Wd0WeKW"; // a spider at column 32
    LevelDocument doc;
    doc.OpenLevel(level, "read", {});
    const LevelChange refused = row->Run(doc, 3, 0, false);
    ASSERT_EQ(refused.Status.size(), 1u);
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(refused.Status[0].rfind("Not mirrored: Spider at column 32", 0), 0u);
    EXPECT_EQ(doc.Screens()[3], level[3]);
    EXPECT_EQ(row->RunOnLevel(level, 3, 0, false).Refusal, refused.Status[0]);
}

// ---- Properties over many screens ---------------------------------------------------------

// Every screen string of the fuzzers' seed inputs: the screen seeds whole,
// every line of the level-file seeds.
std::vector<std::string> CorpusStrings() {
    namespace fs = std::filesystem;
    // The folder is a macro set by the build. Directory entries come in no fixed order, so nothing
    // may depend on the order of the result.
    std::vector<std::string> strings;
    const fs::path corpus(PIMO_FUZZ_CORPUS_DIR);
    for (const char* folder : {"fuzz_screen", "fuzz_levelfile", "fuzz_autoreturn", "fuzz_tool"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus / folder)) {
            // Binary mode keeps the bytes as they are on disk; text mode could change line ends on
            // Windows and so alter the strings.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            if (std::string(folder) == "fuzz_screen") {
                strings.push_back(bytes.str());
                continue;
            }
            const LevelFileContent level = ParseLevelFile(bytes.str());
            for (int line = 1; line <= level.LinesStored; ++line)
                strings.push_back(level.Screens[line]);
        }
    }
    return strings;
}

// Random screens as the editor makes them: walls in the wall rows, items of
// every kind at places of every kind, links, colours and water.
std::vector<std::string> RandomStrings(int count) {
    // The fixed seed makes a failure come back on the next run of the same build.
    std::mt19937 random(35);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<std::string> strings;
    for (int n = 0; n < count; ++n) {
        ScreenState screen;
        screen.Neighbours = {pick(0, 20), pick(0, 20), pick(0, 20), pick(0, 20)};
        screen.Colours = {pick(-1, 14), pick(0, 14), pick(0, 14)};
        screen.Water = pick(0, 1) == 1;
        for (int k = pick(0, 12); k > 0; --k)
            screen.Slots.Add(ikWall, pick(1, 32), kWallRowCellRows[std::size_t(pick(0, 2))],
                             pick(1, 8));
        for (int k = pick(0, 30); k > 0; --k) {
            int kind = pick(1, 23);
            // Walls were added by the loop above and water is a flag of the screen, so these two
            // kinds are replaced to keep this loop to ordinary items.
            if (kind == ikWall || kind == ikWater)
                kind = ikSpider;
            // Column 33 is past the right edge, and tall items can start as low as row 17, so some
            // of these screens must be refused by one mirror or both.
            screen.Slots.Add(kind, pick(1, 33), pick(1, 17), 2);
        }
        strings.push_back(EncodeScreen(screen));
    }
    return strings;
}

// Where a finding lies in a well-formed string, as a place of the screen: a
// link digit, a wall row's colour letter or runs, an item entry. The mirror
// keeps the links, the colours with their rows and the entries in their order.
class Places : public ScreenStateLoader {
  public:
    // The load runs in the constructor body because it fills letters_ and entries_ through the
    // overrides below: by then the members are constructed and virtual calls reach this class.
    explicit Places(std::string_view text) : ScreenStateLoader(screen_) { LoadScreen(text, *this); }
    void ColourLetter(int wallRow, int position) override { letters_[position] = wallRow; }
    void ItemEntry(int position) override { entries_.push_back(position); }

    // Turns a column of the string into a name that survives a mirror. Up-down, "a3Q3o" becomes
    // "a0J2Bo", which moves the second row's letter from column 9 to 10, yet both are "colour
    // letter of wall row 2". Run characters share the one name "wall rows", since their number and
    // order change.
    std::string Of(int column) const {
        if (column <= 4)
            return "link " + std::to_string(column);
        if (const auto letter = letters_.find(column); letter != letters_.end())
            return "colour letter of wall row " + std::to_string(letter->second + 1);
        for (std::size_t k = 0; k < entries_.size(); ++k)
            if (column >= entries_[k] && column < entries_[k] + 3)
                return "item entry " + std::to_string(k) + " character " +
                       std::to_string(column - entries_[k]);
        return "wall rows";
    }

  private:
    ScreenState screen_;
    std::map<int, int> letters_;
    std::vector<int> entries_;
};

// Keeps the order in which CheckScreen reports, so two strings match only if they give the same
// messages at the same places in the same order.
std::vector<std::string> FindingsByPlace(const std::string& text) {
    const Places places(text);
    std::vector<std::string> shown;
    for (const ScreenFinding& f : CheckScreen(text)) {
        if (f.Kind == FindingKind::LongString)
            continue; // the length changes with the run lists
        shown.push_back(places.Of(f.Column) + ": " + f.Message);
    }
    return shown;
}

TEST(MirrorProperty, TwiceGivesTheSameBytesAndCheckFindsTheSameFindings) {
    std::vector<std::string> strings = CorpusStrings();
    // Guards against an empty or wrong corpus folder, which would leave the property tested on
    // random screens alone.
    ASSERT_GT(strings.size(), 100u);
    const std::vector<std::string> random = RandomStrings(2000);
    strings.insert(strings.end(), random.begin(), random.end());
    int mirrored = 0;
    int refused = 0;
    for (const std::string& raw : strings) {
        // The form a screen takes once stored (load and encode); "0000" stays.
        // The form a screen takes once stored and entered again (load and
        // encode until the string stays); "0000" stays.
        std::string stored = raw;
        if (raw != kEmptyScreen)
            for (std::string last; last != stored;)
                last = std::exchange(stored, NormalizeScreen(stored));
        for (const MirrorAxis axis : {kLR, kUD}) {
            SCOPED_TRACE("\"" + stored + "\" " + MirrorAxisWords(axis));
            const TransformedString once = TransformString(stored, MirrorTransform(axis));
            if (!once.Result.Refusal.empty()) {
                EXPECT_EQ(once.Text, stored) << "a refusal changes nothing";
                // Refusals are counted, not treated as failures, as many inputs hold pieces near
                // an edge.
                ++refused;
                continue;
            }
            ++mirrored;
            const TransformedString twice = TransformString(once.Text, MirrorTransform(axis));
            ASSERT_EQ(twice.Result.Refusal, "");
            EXPECT_EQ(twice.Text, stored);
            EXPECT_EQ(once.Text.substr(0, 4), stored.substr(0, 4)) << "the links stay";
            EXPECT_EQ(FindingsByPlace(once.Text), FindingsByPlace(stored));
        }
    }
    // Both outcomes are met, so the property says something of each.
    EXPECT_GT(mirrored, 2000);
    EXPECT_GT(refused, 50);
}

TEST(MirrorProperty, CheckFindsTheSameLinkFindingsInAMirroredLevel) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(PIMO_FUZZ_CORPUS_DIR) / "fuzz_autoreturn")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        LevelFileContent level = ParseLevelFile(bytes.str());
        // Lines are normalized before the copy is made, so the two levels differ only by the
        // mirror and not by a change of form.
        for (int line = 1; line <= level.LinesStored; ++line)
            if (level.Screens[line] != kEmptyScreen)
                level.Screens[line] = NormalizeScreen(level.Screens[line]);
        LevelFileContent mirrored = level;
        // A line whose mirror is refused comes back with its old text, so the level may end up
        // partly mirrored. The link findings must agree even then, because the link characters are
        // never rewritten.
        for (int line = 1; line <= level.LinesStored; ++line)
            mirrored.Screens[line] =
                TransformString(level.Screens[line], MirrorTransform(kLR)).Text;
        const auto shown = [](const LevelFileContent& l) {
            std::vector<std::string> lines;
            for (const LevelFinding& f : CheckLevel(l))
                if (f.Finding.Kind == FindingKind::OneWayLink)
                    lines.push_back(std::to_string(f.Line) + ":" +
                                    std::to_string(f.Finding.Column) + " " + f.Finding.Message);
            return lines;
        };
        EXPECT_EQ(shown(mirrored), shown(level));
    }
}

} // namespace
} // namespace pimo
