// SPDX-License-Identifier: GPL-3.0-or-later
// Each asset's figures for one fiscal year, worked out as the register run works every asset out,
// for a front end that shows them beside the asset's own cells: its charge and carried-forward
// balance in the year, or what made it fail.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/byte_source.h"
#include "io/output_file.h"
#include "register/register_run.h"
#include "schedule/amount.h"

namespace depreciation {

struct AssetYearFigures {
  long line = 0;
  // Its row of the year: none for an asset bought after the year or written off before it.
  std::optional<Amount> charge;
  std::optional<Amount> carriedForward;
  // The failed asset's message, as the register run tells it (without the message prefix).
  std::optional<std::string> problem;
};

// Takes the figures of the next assets in the order of the file, on one thread.
using AssetFiguresReady = std::function<void(std::vector<AssetYearFigures>& assets)>;

// Works out every asset of the register (the settings' year is not used) and hands on each
// asset's figures for the rows labelled `year`. What RunAssets throws.
RegisterSummary RunAssetFigures(ByteSource& input, const RegisterSettings& settings, int year,
                                const AssetFiguresReady& ready, const Output& errors);

}  // namespace depreciation
