// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/movement_report.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/io_errors.h"
#include "register/movement_groups.h"
#include "rows/row_writer.h"
#include "schedule/errors.h"
#include "schedule/field_names.h"
#include "schedule/int16_conversions.h"
#include "schedule/text_scan.h"
#include "writers/row_writers.h"

namespace depreciation {
namespace {

// One asset's row of a detailed report.
struct AssetRow {
  std::string group;
  std::string name;
  Movement movement;
};

// What a batch hands to Take through the result's sums, where it is cast back to this type.
struct MovementSums final : BatchSums {
  MovementGroups groups;
  std::vector<AssetRow> assets;  // with the detail only
};

constexpr std::string_view kAssetHeading = "Asset";

class MovementReportJob final : public AssetJob {
 public:
  MovementReportJob(const RegisterSettings& settings, const FiscalYear& year, bool detail)
      : settings_(settings), year_(year), detail_(detail) {}

  // Fixes the first heading and the number of figures, which Columns and Rows both rely on, so it
  // has to run before either.
  void Begin(const RegisterRecords& records) override {
    firstHeading_ = settings_.reading.columns.groupHeading ? records.Columns().GroupHeading()
                                                           : std::string(kReportColumnWithoutGroup);
    // Columns and Rows take the first columnCount_ figures, so the ones dropped for a register
    // without proceeds must be the last in the column order.
    columnCount_ =
        records.Columns().HasProceeds() ? kMovementColumnCount : kMovementColumnsWithoutProceeds;
  }

  // Gathers into sums of the batch's own and changes no member; only Take adds them to the
  // report's.
  void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch, MemoryList& list,
               RowBatch& /*rows*/, BatchResult& result, const PartReady& ready) const override {
    auto sums = std::make_unique<MovementSums>();
    CalculationRules rules = BatchRules(batch);
    for (const AssetRecord& asset : assets) {
      AssetFacts facts;
      if (!WorkOutAsset(asset, batch, rules, list, result, &facts)) {
        // The group is still entered, so it keeps its place in the order of first appearance even
        // if all its assets fail.
        sums->groups.Include(asset.group);
      } else {
        const Movement movement = AssetMovement(list, HoldingOf(facts), year_);
        sums->groups.Add(asset.group, movement);
        if (detail_) sums->assets.push_back({asset.group, asset.name, movement});
      }
      // Only failures' messages are handed on before the end.
      if (result.bytes >= kPartBytes) {
        ready(result);
        result.bytes = 0;
      }
    }
    // Set only after the last asset, so a part handed on earlier carries no sums; Take passes over
    // a null pointer.
    result.sums = std::move(sums);
  }

  // Nothing is written while assets are worked out, since a group's row is final only after the
  // last batch.
  void Write(EncodedRows& /*encoded*/) override {}

  bool WritesScheduleRows() const override { return false; }

  void Take(const YearTotals& /*totals*/, BatchSums* sums) override {
    if (sums == nullptr) return;
    auto& movement = static_cast<MovementSums&>(*sums);
    // Groups and detail rows are both appended, so batches must be taken in the order of the file
    // for either to come out in that order.
    groups_.Merge(movement.groups);
    std::move(movement.assets.begin(), movement.assets.end(), std::back_inserter(assets_));
  }

  // The report's columns: the group's heading, then the movement's figures.
  std::vector<Column> Columns() const {
    const std::size_t names = NameColumns();
    std::vector<Column> columns(names + columnCount_);
    // The heading is a view into firstHeading_, so the columns returned must not be used after the
    // job is gone.
    columns[0] = {firstHeading_, CellKind::Text, true};
    if (detail_) columns[1] = {kAssetHeading, CellKind::Text, true};
    std::transform(kMovementHeadings.begin(), kMovementHeadings.begin() + columnCount_,
                   columns.begin() + static_cast<std::ptrdiff_t>(names),
                   [](std::string_view heading) {
                     return Column{heading, CellKind::Amount, false};
                   });
    return columns;
  }

  // The rows of the groups and the Total, or of the Total alone without a group.
  RowBatch Rows() const {
    // With groups A and B and assets a1 (A), b1 (B), a2 (A), the detailed rows come out as a1, a2,
    // A, b1, B, Total. Without a group, rows holds the Total alone and the assets all go before
    // it.
    const bool grouped = settings_.reading.columns.groupHeading.has_value();
    // Without groups an error in a sum names the Total alone.
    const std::vector<MovementRow> rows =
        grouped ? groups_.Rows(kReportTotalRow) : std::vector{groups_.TotalRow(kReportTotalRow)};
    RowBatch batch(NameColumns() + columnCount_);
    const auto add = [&](std::string_view first, std::string_view asset, const Movement& figures) {
      // The Total is known by its address in rows, not by its name, so a group that happens to be
      // called Total is not marked.
      if (&figures == &rows.back().movement) batch.MarkTotal();
      batch.Add(first);
      if (detail_) batch.Add(asset);
      for (std::size_t column = 0; column < columnCount_; ++column) {
        const Amount figure = figures.Figures()[column];
        // Each figure goes in both as text and as a number of cents; CellProblem is later given
        // both.
        batch.Add(FormatAmount(figure), figure.Cents());
      }
    };
    // Each group's assets in the order of the file, before the group's row.
    std::vector<std::vector<const AssetRow*>> assetsOfGroup(rows.size());
    if (detail_) {
      std::unordered_map<std::string_view, std::size_t> groupAt;
      // The loop stops short of the last row, the Total, which is no group. The keys are views of
      // the names in rows, which stays unchanged while the map is in use.
      for (std::size_t row = 0; row + 1 < rows.size(); ++row) groupAt.emplace(rows[row].group, row);
      for (const AssetRow& asset : assets_) {
        // The lookup cannot miss: WorkOut adds an asset to its group whenever it keeps a detail
        // row, and Take merges both. Without a group, index 0 is the Total's own row.
        assetsOfGroup[grouped ? groupAt.at(asset.group) : 0].push_back(&asset);
      }
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (const AssetRow* asset : assetsOfGroup[row]) {
        // Without a group the first cell of an asset's row is left blank, as the only name there
        // is the Total's.
        add(grouped ? std::string_view(asset->group) : std::string_view(), asset->name,
            asset->movement);
      }
      add(rows[row].group, "", rows[row].movement);
    }
    return batch;
  }

 private:
  // The columns before the figures: the group's (or Register), and with the detail the Asset.
  std::size_t NameColumns() const { return detail_ ? 2 : 1; }

  // The settings and the year are held by reference, so both must outlive the job.
  const RegisterSettings& settings_;
  const FiscalYear& year_;
  const bool detail_;
  // Stays empty without the detail, as WorkOut then keeps no asset rows.
  std::vector<AssetRow> assets_;
  std::string firstHeading_;
  std::size_t columnCount_ = kMovementColumnsWithoutProceeds;
  MovementGroups groups_;
};

}  // namespace

RegisterSummary RunMovementReport(ByteSource& input, const RegisterSettings& settings,
                                  const FiscalYear& year, OutputFormat format, const Output& out,
                                  const ReplacedFile* workbookFile, const Output& errors,
                                  bool detail) {
  // The year's figures: an asset whose figures of the year are the earlier books' fails.
  RegisterSettings inYear = settings;
  inYear.batch.year = year.label;
  MovementReportJob job(inYear, year, detail);
  RegisterSummary summary = RunAssets(input, inYear, job, errors);
  // Rows and Columns are valid only once RunAssets has called Begin and Take. Totalling here,
  // before the writer is made, lets a sum out of range stop the run with no output begun.
  const RowBatch rows = job.Rows();
  const std::vector<Column> columns = job.Columns();
  const std::string pageHeader = "Movement report, fiscal year " + DecimalText(year.label) +
                                 ", year end " + YearEndText(settings.batch.rules.yearEnd) + ", " +
                                 settings.batch.fileName;
  const auto writer = MakeRowWriter(format, columns, out, workbookFile, RowFlow::Whole, pageHeader);
  // Every cell is tried before Begin, as a refusal found while encoding would come after the
  // output had started. The error names the row by its first cell and the column by its heading.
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
