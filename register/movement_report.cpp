// SPDX-License-Identifier: GPL-3.0-or-later
#include "movement_report.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "field_names.h"
#include "movement_groups.h"
#include "row_writer.h"

namespace depreciation {
namespace {

struct MovementBatch final : BatchOutcome {
  MovementGroups groups;
};

class MovementReportJob final : public AssetJob {
 public:
  MovementReportJob(const RegisterSettings& settings, const FiscalYear& year)
      : settings_(settings), year_(year) {}

  void Begin(const RegisterRecords& records) override {
    firstHeading_ = settings_.reading.columns.groupHeading ? records.Columns().GroupHeading()
                                                           : std::string(kReportColumnWithoutGroup);
  }

  std::unique_ptr<BatchOutcome> WorkOut(const std::vector<AssetRecord>& assets,
                                        const BatchSettings& settings,
                                        MemoryList& list) const override {
    auto batch = std::make_unique<MovementBatch>();
    for (const AssetRecord& asset : assets) {
      if (!WorkOutAsset(asset, settings, list, *batch)) {
        batch->groups.Include(asset.group);
        continue;
      }
      const AssetHolding holding{DateValue(asset.purchaseDate, kPurchaseDateField),
                                 list.Figures(1).broughtForward, std::nullopt};
      batch->groups.Add(asset.group, AssetMovement(list, holding, year_));
    }
    return batch;
  }

  void Take(BatchOutcome& outcome) override {
    groups_.Merge(static_cast<MovementBatch&>(outcome).groups);
  }

  // The report's columns: the group's heading, then the movement's figures.
  std::vector<Column> Columns() const {
    std::vector<Column> columns(1 + kMovementColumnCount);
    columns[0] = {firstHeading_, CellKind::Text, true};
    std::transform(kMovementHeadings.begin(), kMovementHeadings.end(), columns.begin() + 1,
                   [](std::string_view heading) {
                     return Column{heading, CellKind::Amount, false};
                   });
    return columns;
  }

  // The rows of the groups and the Total, or of the Total alone without a group.
  RowBatch Rows() const {
    std::vector<MovementRow> rows = groups_.Rows(kReportTotalRow);
    if (!settings_.reading.columns.groupHeading) rows.erase(rows.begin(), rows.end() - 1);
    RowBatch batch(1 + kMovementColumnCount);
    for (const MovementRow& row : rows) {
      batch.Add(row.group);
      for (const Amount figure : row.movement.Figures()) {
        batch.Add(FormatAmount(figure), figure.Cents());
      }
    }
    return batch;
  }

 private:
  const RegisterSettings& settings_;
  const FiscalYear& year_;
  std::string firstHeading_;
  MovementGroups groups_;
};

}  // namespace

RegisterSummary RunMovementReport(ByteSource& input, const RegisterSettings& settings,
                                  const FiscalYear& year, OutputFormat format, const Output& out,
                                  const std::string& path, const Output& errors) {
  MovementReportJob job(settings, year);
  RegisterSummary summary = RunAssets(input, settings, job, errors);
  const RowBatch rows = job.Rows();
  const std::vector<Column> columns = job.Columns();
  const auto writer = MakeRowWriter(format, columns, out, path, RowFlow::Whole);
  writer->Begin();
  EncodedRows encoded;
  writer->Encode(rows, encoded);
  writer->Write(encoded);
  writer->Finish();
  return summary;
}

}  // namespace depreciation
