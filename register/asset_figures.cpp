// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/asset_figures.h"

#include <memory>
#include <string_view>

namespace depreciation {
namespace {

// Works out one fiscal year's figures for each asset and hands them to a callback in place of
// written rows. WorkOut fills a FigureSums for its batch and leaves it in the result; Take
// receives it afterwards and passes the vector on. WorkOut is const and changes only its
// arguments, so batches share nothing but the year and the callback reference.
struct FigureSums final : BatchSums {
  std::vector<AssetYearFigures> assets;
};

class AssetFiguresJob final : public AssetJob {
 public:
  AssetFiguresJob(int year, const AssetFiguresReady& ready) : year_(year), ready_(ready) {}

  void Begin(const RegisterRecords& /*records*/) override {}

  void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch, MemoryList& list,
               RowBatch& /*rows*/, BatchResult& result, const PartReady& /*ready*/) const override {
    auto sums = std::make_unique<FigureSums>();
    sums->assets.reserve(assets.size());
    CalculationRules rules = BatchRules(batch);
    for (const AssetRecord& asset : assets) {
      // The entry is added before the asset is worked out, so a failed asset keeps its line and
      // its place in the order.
      AssetYearFigures& figures = sums->assets.emplace_back();
      figures.line = asset.line;
      const std::size_t before = result.messages.size();
      if (!WorkOutAsset(asset, batch, rules, list, result)) {
        // The asset's message starts where the text ended before the call: with 40 bytes there and
        // a prefix of 6, the kept text begins at byte 46.
        std::string_view message(result.messages);
        message.remove_prefix(before + batch.messagePrefix.size());
        if (message.ends_with('\n')) message.remove_suffix(1);
        figures.problem = std::string(message);
        continue;
      }
      for (int position = 1; position <= list.CompletedCount(); ++position) {
        const RowFigures& row = list.Figures(position);
        // Without a row of this year both figures stay empty, which differs from a charge of zero.
        if (row.year != year_) continue;
        figures.charge = row.depreciation;
        figures.carriedForward = row.carriedForward;
        break;
      }
    }
    // The messages are kept with the figures; nothing is handed on before the batch's end.
    result.messages.clear();
    result.bytes = 0;
    result.sums = std::move(sums);
  }

  void Write(EncodedRows& /*encoded*/) override {}
  bool WritesScheduleRows() const override { return false; }
  void Take(const YearTotals& /*totals*/, BatchSums* sums) override {
    // The cast relies on WorkOut having stored a FigureSums.
    if (sums != nullptr) ready_(static_cast<FigureSums&>(*sums).assets);
  }

 private:
  int year_;
  // Held by reference, so the callback must outlive the job.
  const AssetFiguresReady& ready_;
};

}  // namespace

RegisterSummary RunAssetFigures(ByteSource& input, const RegisterSettings& settings, int year,
                                const AssetFiguresReady& ready, const Output& errors) {
  RegisterSettings all = settings;
  // An asset whose figures of the year are the earlier books' fails, as under --year.
  all.batch.year = year;
  all.batch.explain = false;
  AssetFiguresJob job(year, ready);
  return RunAssets(input, all, job, errors);
}

}  // namespace depreciation
