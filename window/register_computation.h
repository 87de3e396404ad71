// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and working out a register off the interface thread: its own cells, each asset's
// figures for the year, the movement report and the journal, by the register library's runs, one
// after another on a thread of its own, with the share done so far and a cancel that stops the
// run at its next read. A cancelled or failed run hands on nothing but what became of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "io/byte_source.h"
#include "io/file_descriptor.h"
#include "journal/journal_writer.h"
#include "register/register_run.h"
#include "schedule/calculation_rules.h"
#include "window/register_table.h"

namespace depreciation {

struct RegisterRequest {
  std::string path;                           // the file, as messages name it
  std::shared_ptr<const std::string> edited;  // the changed register as CSV; none: the file
  bool readCells = true;                      // the register's own cells, on opening it
  // What to work out: each asset's figures, the report, the journal.
  bool figures = true;
  bool report = true;
  bool journal = false;
  CalculationRules rules;
  int year = 0;
  std::optional<std::string> groupBy;
  bool detail = false;  // the report's row of each asset too, before its group's
  // The life of every asset whose Life cell is empty, or of every asset without a Life column,
  // as the command line's --life gives it; none: the file's own.
  std::optional<std::string> life;
  JournalFormat journalFormat = JournalFormat::Ledger;
  std::string currency;  // the journal's commodity; empty: none
};

// The settings of the register library's runs for `request`, as the command line makes them.
RegisterSettings SettingsOf(const RegisterRequest& request);

// One reading of the register: the file from its start, or the changed register's text.
class RegisterInput {
 public:
  // UsageError naming the file when it cannot be opened.
  explicit RegisterInput(const RegisterRequest& request);
  ByteSource& Source();
  std::uint64_t Size() const;
  // A workbook is read in place, through this descriptor rather than Source(); -1 for CSV.
  int WorkbookDescriptor() const { return workbook_ ? descriptor_.Get() : -1; }
  // The register's file, when it is on disk: no export may replace it.
  int FileDescriptorOfRegister() const { return descriptor_.Get(); }

 private:
  const RegisterRequest& request_;
  FileDescriptor descriptor_;
  std::optional<FileByteSource> file_;
  std::optional<TextByteSource> text_;
  bool workbook_ = false;
};

struct RegisterFigures {
  static constexpr std::int64_t kNoFigure = INT64_MIN;  // no row in the year, or a failed asset
  std::unique_ptr<RegisterTable> table;                 // when the cells were read
  std::optional<char> separator;                        // the CSV's; none for a workbook
  std::string place;                                    // "assets.csv", "assets.xlsx:Sheet1"
  std::vector<std::int64_t> charges;  // cents, one per asset in the order of the file
  std::vector<std::int64_t> carriedForward;
  std::unordered_map<int, std::string> problems;  // by asset
  RegisterSummary summary;
  std::vector<std::vector<std::string>> report;  // the headings first, the Total last
  std::string journal;
  std::string messages;  // what the runs told beside the failed assets (a warning)
};

// What a run hands on: each part once it is complete (the assets with their figures, then the
// report, then the journal), and at its end, what became of it.
struct RegisterOutcome {
  enum class State { Complete, Cancelled, Failed };
  State state = State::Complete;
  std::string message;  // why it failed
  bool last = true;     // the run has ended
  bool hasFigures = false;
  bool hasReport = false;
  bool hasJournal = false;
  RegisterFigures figures;
};

class RegisterComputation {
 public:
  // Called on the run's thread with each part, and once it has ended, whatever became of it;
  // at once, on the caller's, with the failure when the run's thread cannot start.
  using Ended = std::function<void(std::shared_ptr<RegisterOutcome> outcome)>;

  RegisterComputation() = default;
  ~RegisterComputation();
  RegisterComputation(const RegisterComputation&) = delete;
  RegisterComputation& operator=(const RegisterComputation&) = delete;

  // Starts a run, after stopping the one under way.
  void Start(RegisterRequest request, const Ended& ended);
  // Asks the run under way to stop; it ends as Cancelled.
  void Cancel() { cancel_ = true; }
  // Waits for the run under way to end.
  void Wait();
  // The share of the run done, 0 to 1; negative while it cannot be told.
  double Progress() const;

 private:
  void Run(const RegisterRequest& request, const Ended& ended);

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<std::uint64_t> bytesDone_{0};
  std::atomic<std::uint64_t> bytesToDo_{0};
};

}  // namespace depreciation
