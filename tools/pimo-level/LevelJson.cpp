/*
 * Turns a level into a JSON document and back. DecodeLevel writes each screen twice, as its raw
 * string and as the fields it loads as. EncodeLevel checks the document on the way in and throws
 * JsonInputError, with a JSON pointer to the place, at the first thing it cannot accept. A screen
 * given by its string alone is taken over as it is; one with any descriptive field is built up in
 * a ScreenState and encoded from that. Items that cannot be placed only add warnings, and encoding
 * goes on.
 */
#include "LevelJson.h"

#include "JsonReader.h"

#include "level/HexDigit.h"
#include "level/ItemKind.h"
#include "level/Messages.h"
#include "level/NeighbourPreviews.h"
#include "level/ScreenEncoder.h"
#include "level/ScreenStateLoader.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace pimo::tool {

namespace {

// In the order of ScreenState::Neighbours; both writing and reading rely on the shared index.
constexpr std::array<const char*, kNeighbourCount> kNeighbourKeys{"up", "right", "down", "left"};

Json Neighbours(const ScreenState& screen) {
    Json neighbours = Json::object();
    for (std::size_t k = 0; k < kNeighbourKeys.size(); ++k)
        neighbours[kNeighbourKeys[k]] = screen.Neighbours[k];
    return neighbours;
}

Json Slots(const ScreenState& screen) {
    Json slots = Json::array();
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& s = screen.Slots[slot];
        // Empty slots are left out, so the "slot" numbers in the list can have gaps.
        if (s.Kind == 0)
            continue;
        const ItemKindInfo* kind = FindItemKind(s.Kind);
        Json entry = Json::object();
        entry["slot"] = slot;
        entry["kind"] = s.Kind;
        // A kind without a known name gets null; ReadSlots skips a null name and goes by "kind",
        // so such an entry can be read back.
        entry["name"] = kind != nullptr ? Json(std::string(kind->Name)) : Json(nullptr);
        entry["col"] = s.Col;
        entry["row"] = s.Row;
        entry["span"] = s.Span;
        slots.push_back(std::move(entry));
    }
    return slots;
}

Json Previews(const ScreenStrings& screens, const ScreenLoadReport& report) {
    Json previews = Json::array();
    for (const PreviewShape& shape :
         NeighbourRowPreviews(screens, report.PreviewUp, report.PreviewDown))
        previews.push_back({{"left", shape.Left()},
                            {"top", shape.Top()},
                            {"width", shape.PixelWidth()},
                            {"height", PreviewShape::kPixelHeight}});
    return previews;
}

constexpr const char* kLineBreakInString = "a screen string cannot hold CR, LF or Ctrl-Z";

// Used on strings given in the JSON and again on encoded ones, because either could break up the
// file's lines.
bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos;
}

// Compares with a newly made ScreenState instead of fixed values, so it follows whatever defaults
// that type has.
bool IsStartUpState(const ScreenState& screen) {
    const ScreenState startUp;
    return screen.Neighbours == startUp.Neighbours && screen.Colours == startUp.Colours &&
           screen.Water == startUp.Water && screen.Slots.OccupiedCount() == 0;
}

// The key is escaped because it may come from the document; a "/" in it would otherwise look like
// another level of the pointer.
std::string Pointer(const std::string& base, std::string_view key) {
    return base + "/" + PointerToken(key);
}

std::string Pointer(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

// Refuses fields it does not know, since a misspelt name such as "colors" would otherwise be
// dropped without notice. The value must already have been checked to be an object.
void RequireKeys(const Json& object, const std::string& where,
                 std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view allowed : keys)
            known = known || key == allowed;
        if (!known)
            throw JsonInputError(Pointer(where, key),
                                 "unknown field \"" + PointerToken(key) + "\"");
    }
}

// Returns its argument, so a check can wrap the expression it guards; the reference lives only as
// long as the value passed in.
const Json& Object(const Json& value, const std::string& where) {
    if (!value.is_object())
        throw JsonInputError(where, "expected an object");
    return value;
}

const Json& Array(const Json& value, const std::string& where) {
    if (!value.is_array())
        throw JsonInputError(where, "expected an array");
    return value;
}

// Reads a whole number within low..high, both included. The bounds must fit in an int for the
// final cast, and high must not be negative, because it is compared as unsigned.
int Integer(const Json& value, const std::string& where, std::int64_t low, std::int64_t high,
            std::string_view what) {
    bool inRange = false;
    std::int64_t number = 0;
    // Tested first because is_number_integer is also true for unsigned values; the parser stores
    // non-negative numbers as unsigned.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        number = static_cast<std::int64_t>(u);
        // The upper bound is compared before the sign can change: 18446744073709551615 would turn
        // into -1, which a low of -1 would let through.
        inRange = u <= static_cast<std::uint64_t>(high) && static_cast<std::int64_t>(u) >= low;
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
        inRange = number >= low && number <= high;
    } else {
        // Numbers written with a fraction or exponent end up here, even 3.0.
        throw JsonInputError(where, std::string(what) + " must be a whole number");
    }
    if (!inRange)
        throw JsonInputError(where, std::string(what) + " " + value.dump() + " is outside " +
                                        std::to_string(low) + ".." + std::to_string(high));
    return static_cast<int>(number);
}

void ReadNeighbours(const Json& value, const std::string& where, ScreenState& screen) {
    Object(value, where);
    RequireKeys(value, where, {"up", "right", "down", "left"});
    // A direction that is not given keeps the value of a new ScreenState.
    for (std::size_t k = 0; k < kNeighbourKeys.size(); ++k)
        if (value.contains(kNeighbourKeys[k]))
            // -1 is a selector without a selection, which decode shows for a
            // damaged digit; it is written as "0".
            screen.Neighbours[k] =
                Integer(value[kNeighbourKeys[k]], Pointer(where, kNeighbourKeys[k]), -1,
                        ScreenStrings::kScreenCount, "neighbour");
}

void ReadColours(const Json& value, const std::string& where, ScreenState& screen) {
    Array(value, where);
    // The size is checked before indexing, since reading past the end of a const array is
    // undefined. Unlike the neighbours, the colours have to be given all together.
    if (value.size() != kWallRowCount)
        throw JsonInputError(where, "expected 3 colours, one per wall row");
    for (std::size_t k = 0; k < kWallRowCount; ++k)
        screen.Colours[k] = Integer(value[k], Pointer(where, k), -1, 14, "colour");
}

// Adds the slot entries in the order given, as the palette and the loader do.
void ReadSlots(const Json& value, const std::string& where, int screenNumber, ScreenState& screen,
               std::vector<std::string>& warnings) {
    Array(value, where);
    for (std::size_t index = 0; index < value.size(); ++index) {
        const std::string at = Pointer(where, index);
        const Json& entry = Object(value[index], at);
        // "slot" is accepted because decode writes it, but its value is not used: the order of the
        // entries decides.
        RequireKeys(entry, at, {"slot", "kind", "name", "col", "row", "span"});

        // 0 stands for not given, which cannot clash with a real kind as those start at 1.
        int kind = 0;
        if (entry.contains("kind"))
            kind = Integer(entry["kind"], Pointer(at, "kind"), 1, kHighestKindCode, "kind");
        if (entry.contains("name") && !entry["name"].is_null()) {
            const Json& name = entry["name"];
            if (!name.is_string())
                throw JsonInputError(Pointer(at, "name"),
                                     "name must be a text such as \"ikSpider\"");
            const ItemKindInfo* named = FindItemKindByName(name.get<std::string>());
            if (named == nullptr)
                throw JsonInputError(Pointer(at, "name"), "no item kind is named " + name.dump());
            // Either field is enough, but when both are there they must agree, so changing just
            // one of them by hand is an error and not a guess.
            if (kind != 0 && kind != named->Code)
                throw JsonInputError(at, "kind " + std::to_string(kind) + " and name " +
                                             name.dump() + " disagree");
            kind = named->Code;
        }
        if (kind == 0)
            throw JsonInputError(at, "a slot entry needs \"kind\" or \"name\"");
        // Checked after the name has been resolved, so it catches the water bar whether given by
        // number or by name.
        if (kind == ikWater)
            throw JsonInputError(Pointer(at, "kind"),
                                 "kind 19 is the water bar, which is no slot; use \"water\": true");
        // Has to come before the reads below: looking up a missing key in a const object is
        // undefined.
        for (const char* field : {"col", "row"})
            if (!entry.contains(field))
                throw JsonInputError(at, std::string("a slot entry needs \"") + field + "\"");
        const int col =
            Integer(entry["col"], Pointer(at, "col"), kLowestDigitValue, kHighestDigitValue, "col");
        const int row =
            Integer(entry["row"], Pointer(at, "row"), kLowestDigitValue, kHighestDigitValue, "row");
        // Without "span" the item gets 2. Any int is accepted here; a wall with a span below 1
        // gets a warning further down.
        const int span = entry.contains("span") ? Integer(entry["span"], Pointer(at, "span"),
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max(), "span")
                                                : 2;

        const ItemKindInfo* info = FindItemKind(kind);
        // Entries are counted from 1 in the words but from 0 in the pointer: "/screens/0/slots/0"
        // is "slot entry 1".
        const std::string what =
            "screen " + std::to_string(screenNumber) + ", slot entry " + std::to_string(index + 1) +
            " (" + (info != nullptr ? std::string(info->Name) : "kind " + std::to_string(kind)) +
            ")";
        const AddResult added = screen.Slots.Add(kind, col, row, span);
        // A refused item is left out and the following entries are still read. The wall check
        // comes last because it concerns an item that did get a slot.
        if (added.Refusal == AddRefusal::AlreadyOnScreen)
            warnings.push_back(at + ": warning: " + what + " not placed: " + kItemAlreadyOnScreen);
        else if (added.Refusal == AddRefusal::NoFreeSlot)
            warnings.push_back(at + ": warning: " + what + " not placed: " + kScreenFull);
        else if (kind == ikWall && (WallRowOf(row) < 0 || col < 1 || span < 1))
            warnings.push_back(
                at + ": warning: " + what +
                " has no cells in the three wall rows (rows 0..14, columns 1..32) and "
                "is not stored");
    }
}

} // namespace

// Treats each byte as the character with the same number, U+0000 to U+00FF, and writes it as
// UTF-8, because a JSON text cannot hold arbitrary bytes. 0xE9 becomes 0xC3 0xA9: the top two bits
// go into the first byte, the lower six into the second. JsonTextToBytes reverses it.
std::string BytesToJsonText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (u >> 6));
            text += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return text;
}

// Gives nothing if a character lies above U+00FF or the UTF-8 is malformed. Only the lead bytes
// 0xC2 and 0xC3 can start U+0080 to U+00FF, so a two-byte form of an ASCII character is refused
// too.
std::optional<std::string> JsonTextToBytes(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const auto u = static_cast<unsigned char>(utf8[k]);
        if (u < 0x80) {
            bytes += static_cast<char>(u);
        } else if ((u == 0xC2 || u == 0xC3) && k + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[k + 1]) & 0xC0) == 0x80) {
            // 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
            bytes += static_cast<char>(((u & 0x03) << 6) |
                                       (static_cast<unsigned char>(utf8[k + 1]) & 0x3F));
            // Steps over the second byte, which has been used up.
            ++k;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

Json DecodeLevel(const ScreenStrings& screens) {
    Json list = Json::array();
    for (int number = 1; number <= ScreenStrings::kScreenCount; ++number) {
        // A new state for each screen, so nothing a damaged string fails to set is carried over
        // from the screen before.
        ScreenState screen;
        const ScreenLoadReport report = LoadScreenInto(screen, screens[number]);
        Json entry = Json::object();
        entry["screen"] = number;
        entry["string"] = BytesToJsonText(screens[number]);
        entry["neighbours"] = Neighbours(screen);
        entry["colours"] = screen.Colours;
        entry["water"] = screen.Water;
        entry["slots"] = Slots(screen);
        entry["messages"] = report.Messages;
        entry["previews"] = Previews(screens, report);
        list.push_back(std::move(entry));
    }
    Json level = Json::object();
    level["screens"] = std::move(list);
    return level;
}

EncodedLevel EncodeLevel(const Json& level) {
    EncodedLevel result;
    Object(level, "");
    RequireKeys(level, "", {"screens"});
    if (!level.contains("screens"))
        throw JsonInputError("", "expected an object with \"screens\"");
    const Json& list = Array(level["screens"], "/screens");

    // Marks the numbers already seen; index 0 is unused. Without it a second entry for a screen
    // would silently replace the first. Entries may come in any order, and screens not listed keep
    // what a new EncodedLevel holds.
    std::array<bool, ScreenStrings::kScreenCount + 1> given{};
    for (std::size_t index = 0; index < list.size(); ++index) {
        const std::string at = Pointer("/screens", index);
        const Json& entry = Object(list[index], at);
        RequireKeys(entry, at,
                    {"screen", "string", "neighbours", "colours", "water", "slots", "messages",
                     "previews"});
        if (!entry.contains("screen"))
            throw JsonInputError(at, "a screen needs its number in \"screen\"");
        const int number = Integer(entry["screen"], Pointer(at, "screen"), 1,
                                   ScreenStrings::kScreenCount, "screen");
        if (given[static_cast<std::size_t>(number)])
            throw JsonInputError(Pointer(at, "screen"),
                                 "screen " + std::to_string(number) + " is given twice");
        given[static_cast<std::size_t>(number)] = true;

        // Stays empty if there is no "string" field, which is different from a string of length
        // zero.
        std::optional<std::string> text;
        if (entry.contains("string")) {
            const Json& value = entry["string"];
            if (!value.is_string())
                throw JsonInputError(Pointer(at, "string"), "string must be a text");
            text = JsonTextToBytes(value.get_ref<const std::string&>());
            if (!text)
                throw JsonInputError(
                    Pointer(at, "string"),
                    "a screen string holds bytes: characters U+0000 to U+00FF only");
            // They would end the line early, or the data: later screens would shift or vanish.
            if (HoldsLineBreak(*text))
                throw JsonInputError(Pointer(at, "string"), kLineBreakInString);
        }

        // "messages" and "previews" do not count as a description, and their contents are not read
        // at all.
        const bool described = entry.contains("neighbours") || entry.contains("colours") ||
                               entry.contains("water") || entry.contains("slots");
        // The string is taken over byte for byte, even if encoding its loaded screen would spell
        // it differently. An entry with neither string nor description goes on and is encoded from
        // the start-up state.
        if (!described && text) {
            result.Screens[number] = *text;
            continue;
        }

        // From here on the fields win over the string. A field that is not given gets its start-up
        // value, not the one the string holds, so to change a decoded screen the other fields must
        // be left in place.
        ScreenState screen;
        if (entry.contains("neighbours"))
            ReadNeighbours(entry["neighbours"], Pointer(at, "neighbours"), screen);
        if (entry.contains("colours"))
            ReadColours(entry["colours"], Pointer(at, "colours"), screen);
        if (entry.contains("water")) {
            if (!entry["water"].is_boolean())
                throw JsonInputError(Pointer(at, "water"), "water must be true or false");
            screen.Water = entry["water"].get<bool>();
        }
        if (entry.contains("slots"))
            ReadSlots(entry["slots"], Pointer(at, "slots"), number, screen, result.Warnings);

        // A screen that was never visited stays "0000".
        if (text == kEmptyScreen && IsStartUpState(screen)) {
            // Kept as given instead of encoded anew, so decoding and encoding leave such a
            // screen's string alone; changing any of its fields leads to the encoder below.
            result.Screens[number] = kEmptyScreen;
            continue;
        }
        // The result needs its own check, since the one above covered only the given string. A
        // digit is the character '0' plus its value, so -38 gives 48 - 38 = 10, a line feed.
        result.Screens[number] = EncodeScreen(screen);
        // Digits of negative columns or rows are control codes, CR and LF among them.
        if (HoldsLineBreak(result.Screens[number]))
            throw JsonInputError(at, "the screen's string would hold CR, LF or Ctrl-Z, written "
                                     "by a \"col\" or \"row\" of -38, -35 or -22");
    }
    return result;
}

} // namespace pimo::tool
