// Where a width and its relatives (its multiples and fractions) fit alike,
// which of them the rows are, as far as the picture's edges and the ends of
// its rows tell; and where no width dips at all, the width its edges alone
// show.
#pragma once

#include <vector>

#include "guess/JudgedWidths.h"

namespace tarvo {

// Which of `family` (related widths; `anchor`, among them, the one that
// stands out) the picture's rows are, or nullptr where neither the edges
// nor the row ends tell, or where the one they show may not be sure: too
// few rows, a frame of a strip or a sheet, rows in pairs, a rival, or a
// relative of a common icon's square that is not the square.
const JudgedWidth* SettleRelatives(const JudgedWidths& widths, const JudgedWidth& anchor,
                                   const std::vector<const JudgedWidth*>& family);

// Where no width dips: the width whose edges stand out of its neighbours',
// with no unrelated one near, settled among its relatives whose edges stand
// out too; or nullptr.
const JudgedWidth* EdgesAlone(const JudgedWidths& widths);

}  // namespace tarvo
