// Clipboard text that is no screen definition string is refused with the
// reason and its column; a string the editor keeps as written, or one of
// its warnings alone, is taken, and so is one whose only faults are link
// digits.
#include "levelcheck/PastedScreenCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace pimo {
namespace {

TEST(PastedScreenRefusal, NamesTheFirstErrorAndItsColumn) {
    const std::string prefix =
        "Not pasted: the clipboard text is not a screen definition string (column ";
    const struct {
        const char* text;
        std::string refusal; // empty: taken
    } cases[] = {
        {"0500a0Wo044Oh0We4As00", ""},
        {"0000", ""},          // the empty screen
        {"0000`0Wk0Wd0W", ""}, // a row without a colour: a warning only
        {"0000c0Wk0Wd0Wb11c12d13e14f15g16h17i18j19k1Am1Bn1Co1Dp1Eq1Fr1Gt1H", ""}, // long
        // Link digits that name no screen are Paste's own concern (it keeps
        // the screen's own links): the first error after them counts.
        {"hello world", prefix + "6: run digit byte 0x20 of wall row 1 reads as -16)."},
        {"00 0c0Wk0Wd0W", ""},
        {"L5zLa0Wo0Wh0W", ""},
        {"1234", prefix +
                     "5: no wall rows: the editor stores this screen with three empty rows in the "
                     "default colours)."},
        {"000", prefix + "1: too short: a string of fewer than 4 characters loads as the empty "
                         "screen \"0000\")."},
        {"0000c0Wk0Wd0", prefix + "13: wall row 3 runs past the end of the string)."},
        {"0000c0Wk0Wd0Wx11", prefix + "14: item letter \"x\" names no item kind (\"a\"..\"u\"))."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PastedScreenRefusal(c.text), c.refusal);
    }
}

} // namespace
} // namespace pimo
