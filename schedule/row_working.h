// SPDX-License-Identifier: GPL-3.0-or-later
// The working of a row's figures, as the calculation reached them, written in the list's own
// number display (#,###.00 amounts, whole numbers plain, dates dd/mm/yyyy) with ×, /, +, - and
// =. Each = is followed by its result rounded half away from zero to the cent; a negative amount
// after an operator is put in parentheses: -.45 - (-.23) = -.22.
//
// Every front end shows these texts as they are; none works a figure out again. The
// Depreciation's is written from the RowWorking the calculation hands the list when the rules ask
// for workings (CalculationRules::recordWorkings); the others from the row's figures alone.
#pragma once

#include <string>

#include "schedule/row_figures.h"

namespace depreciation {

// How the Depreciation was reached, the last result being the Depreciation:
//   first row by days      2,000.00 × 292 / 365 = 1,600.00
//   by months, half, full  2,000.00 × 10 / 12 = 1,666.67    2,000.00 / 2 = 1,000.00    2,000.00
//   rows between           10,000.00 / 5 = 2,000.00    (10,000.00 - 1,000.00) / 5 = 1,800.00
//   last row               400.00 - .00 = 400.00   (B/F less the residual)
//   disposal row           the form for the days or months held, then ", disposed of 30/04/2006"
//   capped charge          the form, then ", capped at 400.00 - .00 = 400.00"
std::string DepreciationWorking(const RowFigures& row, const RowWorking& working);

// B/F: the value less the Accumulate before the row: 10,000.00 - 3,600.00 = 6,400.00.
std::string BroughtForwardWorking(const RowFigures& row);
// Accumulate: the one before the row plus the Depreciation: .00 + 1,600.00 = 1,600.00.
std::string AccumulateWorking(const RowFigures& row);
// C/F: the value less the Accumulate: 10,000.00 - 3,600.00 = 6,400.00.
std::string CarriedForwardWorking(const RowFigures& row);

}  // namespace depreciation
