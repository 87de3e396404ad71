// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/movement_report.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "io/io_errors.h"
#include "register/movement_groups.h"
#include "rows/row_writer.h"
#include "schedule/errors.h"
#include "schedule/field_names.h"
#include "schedule/text_scan.h"
#include "writers/row_writers.h"

namespace depreciation {
namespace {

struct MovementSums final : BatchSums {
  MovementGroups groups;
};

class MovementReportJob final : public AssetJob {
 public:
  MovementReportJob(const RegisterSettings& settings, const FiscalYear& year)
      : settings_(settings), year_(year) {}

  void Begin(const RegisterRecords& records) override {
    firstHeading_ = settings_.reading.columns.groupHeading ? records.Columns().GroupHeading()
                                                           : std::string(kReportColumnWithoutGroup);
    columnCount_ =
        records.Columns().HasProceeds() ? kMovementColumnCount : kMovementColumnsWithoutProceeds;
  }

  void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch, MemoryList& list,
               RowBatch& /*rows*/, BatchResult& result, const PartReady& ready) const override {
    auto sums = std::make_unique<MovementSums>();
    CalculationRules rules = BatchRules(batch);
    for (const AssetRecord& asset : assets) {
      AssetFacts facts;
      if (!WorkOutAsset(asset, batch, rules, list, result, &facts)) {
        sums->groups.Include(asset.group);
      } else {
        sums->groups.Add(asset.group, AssetMovement(list, HoldingOf(facts), year_));
      }
      // Only failures' messages are handed on before the end.
      if (result.bytes >= kPartBytes) {
        ready(result);
        result.bytes = 0;
      }
    }
    result.sums = std::move(sums);
  }

  void Write(EncodedRows& /*encoded*/) override {}

  bool WritesScheduleRows() const override { return false; }

  void Take(const YearTotals& /*totals*/, BatchSums* sums) override {
    if (sums != nullptr) groups_.Merge(static_cast<MovementSums&>(*sums).groups);
  }

  // The report's columns: the group's heading, then the movement's figures.
  std::vector<Column> Columns() const {
    std::vector<Column> columns(1 + columnCount_);
    columns[0] = {firstHeading_, CellKind::Text, true};
    std::transform(kMovementHeadings.begin(), kMovementHeadings.begin() + columnCount_,
                   columns.begin() + 1, [](std::string_view heading) {
                     return Column{heading, CellKind::Amount, false};
                   });
    return columns;
  }

  // The rows of the groups and the Total, or of the Total alone without a group.
  RowBatch Rows() const {
    std::vector<MovementRow> rows = groups_.Rows(kReportTotalRow);
    if (!settings_.reading.columns.groupHeading) rows.erase(rows.begin(), rows.end() - 1);
    RowBatch batch(1 + columnCount_);
    for (const MovementRow& row : rows) {
      batch.Add(row.group);
      for (std::size_t column = 0; column < columnCount_; ++column) {
        const Amount figure = row.movement.Figures()[column];
        batch.Add(FormatAmount(figure), figure.Cents());
      }
    }
    return batch;
  }

 private:
  const RegisterSettings& settings_;
  const FiscalYear& year_;
  std::string firstHeading_;
  std::size_t columnCount_ = kMovementColumnsWithoutProceeds;
  MovementGroups groups_;
};

}  // namespace

RegisterSummary RunMovementReport(ByteSource& input, const RegisterSettings& settings,
                                  const FiscalYear& year, OutputFormat format, const Output& out,
                                  const ReplacedFile* workbookFile, const Output& errors) {
  MovementReportJob job(settings, year);
  RegisterSummary summary = RunAssets(input, settings, job, errors);
  const RowBatch rows = job.Rows();
  const std::vector<Column> columns = job.Columns();
  const auto writer = MakeRowWriter(format, columns, out, workbookFile, RowFlow::Whole);
  if (writer->RefusesSomeCells()) {
    for (std::size_t row = 0; row < rows.Rows(); ++row) {
      const RowView cells = rows.Row(row);
      for (std::size_t column = 0; column < cells.size(); ++column) {
        if (auto problem = writer->CellProblem(column, cells.Text(column), cells.Number(column))) {
          throw OutputError("report row " + Quoted(cells.Text(0)) + ", " +
                            std::string(columns[column].heading) + ": " + *problem);
        }
      }
    }
  }
  writer->Begin();
  EncodedRows encoded;
  writer->Encode(rows, encoded);
  writer->Write(encoded);
  writer->Finish();
  return summary;
}

}  // namespace depreciation
