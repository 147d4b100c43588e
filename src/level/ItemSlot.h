#pragma once

namespace pimo {

// One placed wall or item of the screen being edited. Kind 0 marks a free slot.
struct TItemSlot {
    int Col = 0;  // column of the left edge, 1-based
    int Row = 0;  // row of the top edge, 1-based
    int Span = 0; // width in cells; read for walls only
    int Kind = 0; // item kind code; 0 = free

    bool operator==(const TItemSlot&) const = default;
};

} // namespace pimo
