#pragma once

#include "ScreenState.h"

#include <string>
#include <vector>

namespace pimo {

// The screen definition string of a screen: four neighbour digits, three
// run-length wall rows each led by its colour letter, then one triple per item
// in slot order and "s00" when the water bar is shown. Changes nothing.
std::string EncodeScreen(const ScreenState& screen);

// The wall rows (1..3) whose string cannot hold all their cells: a wall cell
// at column 32 with a gap at column 31. A reader stops once the runs cover 31
// cells, so that lone cell is written as part of the gap and is gone when the
// string is loaded again.
std::vector<int> RowsLosingLastCell(const ScreenState& screen);

// The run list of one wall row of 32 cells (true = wall), as the string holds
// it after the colour letter.
std::string EncodeRunList(const std::array<bool, 32>& cells);

} // namespace pimo
