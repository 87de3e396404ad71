// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/register_computation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "csv/csv_reader.h"
#include "io/file_descriptor.h"
#include "io/io_errors.h"
#include "register/asset_figures.h"
#include "register/fiscal_year.h"
#include "register/journal_run.h"
#include "register/movement_report.h"
#include "register/register_cells.h"
#include "zip/zip_archive.h"

namespace depreciation {
namespace {

// Thrown by a read once the run is asked to stop.
struct Cancelled : std::runtime_error {
  // Reads and works out a register on a thread of its own and hands the results on part by part.
  // Start ends the run before and launches Run, which opens a new RegisterInput for each pass:
  // cells and figures side by side, then the report, then the journal. The passes read through
  // WatchedSource, which feeds the byte count behind Progress and throws Cancelled once cancel_ is
  // set. Run catches what is thrown and turns it into the state of the last outcome.
  Cancelled() : std::runtime_error("cancelled") {}
};

// A thread started for `task`, which completes "cannot start the thread that ..." in the
// ResourceError of a thread that cannot start (no memory for its stack, a limit on threads).
template <typename Body>
std::thread StartThread(const char* task, Body&& body) {
  try {
    return std::thread(std::forward<Body>(body));
  } catch (const std::system_error& error) {
    throw ResourceError(std::string("cannot start the thread that ") + task + ": " + error.what());
  }
}

// Counts what is read and stops the run at the next read once it is cancelled.
class WatchedSource final : public ByteSource {
 public:
  WatchedSource(ByteSource& source, const std::atomic<bool>& cancel,
                std::atomic<std::uint64_t>& done)
      : source_(source), cancel_(cancel), done_(done) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // The flag is looked at before each read, so a read already under way finishes first.
    if (cancel_) throw Cancelled();
    const std::size_t got = source_.Read(buffer, size);
    // The count is atomic because the cells' pass and the figures' pass add to it at the same
    // time.
    done_ += got;
    return got;
  }

 private:
  ByteSource& source_;
  const std::atomic<bool>& cancel_;
  std::atomic<std::uint64_t>& done_;
};

// The journal as the window shows it: its first lines, within a bound, so that a register's
// journal of a million entries takes a few megabytes; an export writes it whole.
constexpr std::size_t kMostJournalBytes = std::size_t{4} << 20;

class JournalStart final : public Output {
 public:
  void Write(std::string_view block) const override {
    // Counts every byte, including those not kept, so that Text can tell how much is left out.
    total_ += block.size();
    if (text_.size() < kMostJournalBytes) {
      text_.append(block.substr(0, kMostJournalBytes - text_.size()));
    }
  }
  std::string Text() const {
    if (total_ <= kMostJournalBytes) return text_;
    // Cuts back to the last whole line; without a newline, rfind's npos + 1 is 0 and nothing is
    // kept. If 4194300 of the 4194304 kept bytes end in a newline and the total is 5000000, the
    // note says 805700 bytes more.
    std::string start = text_.substr(0, text_.rfind('\n') + 1);
    return start + "\n(The journal goes on: " + std::to_string(total_ - start.size()) +
           " bytes more. File > Export > Journal writes it whole.)\n";
  }

 private:
  mutable std::string text_;
  mutable std::size_t total_ = 0;
};

// Takes the CSV that RunMovementReport writes apart again into rows of cells.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  TextByteSource source(text);
  CsvReader reader(source);
  CsvRecord record;
  std::vector<std::vector<std::string>> rows;
  while (reader.Next(record)) rows.push_back(std::move(record.fields));
  return rows;
}

}  // namespace

// Only a reference to the request is kept, so the request must outlive this object. Exactly one of
// text_ and file_ is filled, which Source() relies on.
RegisterInput::RegisterInput(const RegisterRequest& request) : request_(request) {
  if (request.edited) {
    text_.emplace(*request.edited);
  }
  descriptor_ = FileDescriptor(open(request.path.c_str(), O_RDONLY | O_CLOEXEC));
  if (descriptor_.Get() < 0) {
    if (request.edited) return;  // a changed register need not be on disk
    throw UsageError("cannot read " + request.path + ": " + std::strerror(errno));
  }
  if (request.edited) return;
  file_.emplace(descriptor_.Get(), request.path);
  char head[4] = {};
  // pread leaves the file offset where it was, so reading through Source() still begins at the
  // first byte. An empty file or a failed read counts as CSV.
  const ssize_t got = pread(descriptor_.Get(), head, sizeof head, 0);
  workbook_ = got > 0 && LooksLikeZip(std::string_view(head, static_cast<std::size_t>(got)));
}

ByteSource& RegisterInput::Source() {
  return text_ ? static_cast<ByteSource&>(*text_) : static_cast<ByteSource&>(*file_);
}

std::uint64_t RegisterInput::Size() const {
  if (request_.edited) return request_.edited->size();
  struct stat status {};
  // A size that cannot be told is 0, which Progress reports as unknown.
  return fstat(descriptor_.Get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

RegisterSettings SettingsOf(const RegisterRequest& request) {
  RegisterSettings settings;
  settings.batch.fileName = request.path;
  settings.batch.rules = request.rules;
  settings.batch.rules.recordWorkings = false;
  // hardware_concurrency may return 0 when the number is not known; at least one job is needed.
  settings.jobs = std::max(1U, std::thread::hardware_concurrency());
  settings.reading.parsers = settings.jobs;
  settings.reading.columns.life = request.life;
  return settings;
}

// The thread uses this object's members, and destroying a std::thread that is still joinable ends
// the program, so the run is stopped and joined first.
RegisterComputation::~RegisterComputation() {
  Cancel();
  Wait();
}

void RegisterComputation::Wait() {
  if (thread_.joinable()) thread_.join();
}

// Must not be called on the run's own thread, for instance straight from ended, because Wait would
// then join the thread with itself.
void RegisterComputation::Start(RegisterRequest request, const Ended& ended) {
  Cancel();
  Wait();
  // Cleared only after Wait: any earlier, and the old run could miss its cancel and go on to the
  // end.
  cancel_ = false;
  bytesDone_ = 0;
  bytesToDo_ = 0;
  try {
    thread_ = StartThread("works out the register",
                          [this, request = std::move(request), ended] { Run(request, ended); });
  } catch (const ResourceError& error) {
    // Told as a run that failed, so that the window shows it and stays.
    auto outcome = std::make_shared<RegisterOutcome>();
    outcome->state = RegisterOutcome::State::Failed;
    outcome->message = error.what();
    ended(std::move(outcome));
  }
}

double RegisterComputation::Progress() const {
  const std::uint64_t toDo = bytesToDo_;
  if (toDo == 0) return -1;
  // Capped because more bytes may be read than were counted beforehand, as when the file grows.
  return std::min(1.0, static_cast<double>(bytesDone_) / static_cast<double>(toDo));
}

void RegisterComputation::Run(const RegisterRequest& request, const Ended& ended) {
  auto outcome = std::make_shared<RegisterOutcome>();
  // A part is handed on at once, so that the table shows while the report is worked out.
  const auto handOn = [&] {
    outcome->last = false;
    ended(std::move(outcome));
    // The receiver now owns the part handed on, so the next part needs an outcome of its own and
    // carries only its own results.
    outcome = std::make_shared<RegisterOutcome>();
  };
  try {
    const RegisterSettings settings = SettingsOf(request);
    const FiscalYear year = FiscalYearLabelled(request.year, request.rules.yearEnd);
    const auto readWith = [&](const auto& read) {
      // Each pass opens the register anew, so that passes running side by side have separate file
      // offsets and each starts at the beginning.
      RegisterInput input(request);
      RegisterSettings passSettings = settings;
      passSettings.reading.seekableDescriptor = input.WorkbookDescriptor();
      WatchedSource watched(input.Source(), cancel_, bytesDone_);
      read(watched, passSettings);
    };
    {
      const RegisterInput sizing(request);
      // Each part asked for reads the register once: 1000000 bytes with figures, cells and report
      // make 3000000 to do.
      bytesToDo_ = sizing.Size() * (int{request.figures} + int{request.readCells} +
                                    int{request.report} + int{request.journal});
    }
    if (request.figures || request.readCells) {
      // Both threads write into this object without a lock, as they touch different members: the
      // cells' thread sets table, separator and place, this one the rest. The reference is good
      // only until handOn replaces the outcome.
      RegisterFigures& figures = outcome->figures;
      // The cells are read beside the figures' run: the one thread of the CSV reading beside the
      // many of the working out.
      std::exception_ptr cellsFailure;
      std::atomic<bool> abandonCells{false};
      std::thread cells;
      if (request.readCells) {
        cells = StartThread("reads the register's cells", [&] {
          try {
            readWith([&](ByteSource& source, const RegisterSettings& passSettings) {
              RegisterReading reading = passSettings.reading;
              reading.fileName = request.path;
              reading.parsers = 1;
              const auto read = OpenRegisterCells(source, reading);
              figures.table = std::make_unique<RegisterTable>();
              figures.table->SetHeadings(read->Headings());
              figures.separator = read->Separator();
              figures.place = read->Place();
              RegisterCellRecord record;
              while (read->Next(record)) {
                if (cancel_ || abandonCells) throw Cancelled();
                figures.table->AppendRead(record.line, record.cells);
              }
            });
          } catch (...) {
            // An exception that leaves a thread's function ends the program, so it is kept here
            // and thrown again on the run's thread after the join.
            cellsFailure = std::current_exception();
          }
        });
      }
      const auto joinCells = [&] {
        if (cells.joinable()) cells.join();
      };
      try {
        MemoryOutput messages;
        readWith([&](ByteSource& source, const RegisterSettings& passSettings) {
          figures.summary = RunAssetFigures(
              source, passSettings, request.year,
              [&](std::vector<AssetYearFigures>& assets) {
                if (cancel_) throw Cancelled();
                for (AssetYearFigures& asset : assets) {
                  if (asset.problem) {
                    // The key is the asset's index, taken before its charge is added: for the
                    // third asset charges holds two entries, so its problem goes under 2, where
                    // its charge will stand.
                    figures.problems.emplace(static_cast<int>(figures.charges.size()),
                                             std::move(*asset.problem));
                  }
                  figures.charges.push_back(asset.charge ? asset.charge->Cents()
                                                         : RegisterFigures::kNoFigure);
                  figures.carriedForward.push_back(asset.carriedForward
                                                       ? asset.carriedForward->Cents()
                                                       : RegisterFigures::kNoFigure);
                }
              },
              messages);
        });
        figures.messages = messages.Text();
      } catch (...) {
        abandonCells = true;  // the cells are of no use without the figures
        // The join has to come before the rethrow, since the cells' thread uses local variables
        // that unwinding destroys.
        joinCells();
        throw;
      }
      joinCells();
      // cellsFailure may be read only after the join, when the other thread no longer writes it.
      if (cellsFailure) std::rethrow_exception(cellsFailure);
      if (cancel_) throw Cancelled();
      outcome->hasFigures = true;
      handOn();
    }
    if (request.report) {
      readWith([&](ByteSource& source, RegisterSettings passSettings) {
        passSettings.reading.columns.groupHeading = request.groupBy;
        MemoryOutput report;
        MemoryOutput ignored;  // the failed assets are told once, by the figures' run
        RunMovementReport(source, passSettings, year, OutputFormat::Csv, report, nullptr, ignored,
                          request.detail);
        outcome->figures.report = CsvRows(report.Text());
      });
      if (cancel_) throw Cancelled();
      outcome->hasReport = true;
      handOn();
    }
    if (request.journal) {
      if (request.journalFormat == JournalFormat::Beancount && request.currency.empty()) {
        // Not a failure of the register: the journal waits for its currency.
        outcome->figures.journal =
            "A beancount journal's amounts have a currency: type it in Currency.\n";
      } else {
        readWith([&](ByteSource& source, RegisterSettings passSettings) {
          passSettings.reading.columns.accounts = true;
          const JournalStart journal;
          MemoryOutput ignored;
          const auto writer =
              MakeJournalWriter(request.journalFormat, request.currency, "Currency");
          RunJournal(source, passSettings, year, *writer, JournalAccounts{}, DisposalAccounts{},
                     journal, ignored);
          outcome->figures.journal = journal.Text();
        });
      }
      if (cancel_) throw Cancelled();
      // There is no handOn here: the journal travels with the last outcome.
      outcome->hasJournal = true;
    }
  } catch (const Cancelled&) {
    // A new outcome drops whatever the broken-off part had already filled in.
    outcome = std::make_shared<RegisterOutcome>();
    outcome->state = RegisterOutcome::State::Cancelled;
  } catch (const std::bad_alloc&) {
    // This handler must precede the one for std::exception, from which bad_alloc derives.
    outcome = std::make_shared<RegisterOutcome>();
    outcome->state = RegisterOutcome::State::Failed;
    outcome->message = "out of memory";
  } catch (const std::exception& error) {
    // A failure that turns up after a cancel counts as the cancel, whatever was thrown.
    const bool cancelled = cancel_;
    outcome = std::make_shared<RegisterOutcome>();
    outcome->state = cancelled ? RegisterOutcome::State::Cancelled : RegisterOutcome::State::Failed;
    outcome->message = error.what();
  }
  outcome->last = true;
  ended(std::move(outcome));
}

}  // namespace depreciation
