// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_run.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "csv_reader.h"
#include "int16_conversions.h"
#include "io_errors.h"
#include "output_columns.h"
#include "register_columns.h"

namespace depreciation {
namespace {

// Small enough to keep a batch per worker within a few hundred kilobytes of records, large
// enough that handing batches out costs little against working them out.
constexpr std::size_t kAssetsPerBatch = 256;
constexpr std::size_t kBatchRecordBytes = 256 * 1024;
// The parts worked out and waiting to be written: the bound on memory, whatever the register.
constexpr std::size_t kBytesInFlight = 16 * 1024 * 1024;

// A worker's part of a batch, encoded for the writer.
struct Part {
  EncodedRows encoded;
  std::string messages;
  std::size_t bytes = 0;
};

// A batch's parts as they come, and once it is done, its counts.
struct BatchProgress {
  std::deque<Part> parts;
  bool done = false;
  std::size_t assets = 0;
  std::size_t failed = 0;
  YearTotals totals;
};

// Thrown on a worker once the run stops, so that it leaves its batch.
struct Stopped {};

std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown failure";
  }
}

class Pipeline {
 public:
  Pipeline(CsvReader& reader, const RegisterColumns& columns, const RegisterSettings& settings,
           RowWriter& writer, const Output& errors)
      : reader_(reader),
        columns_(columns),
        settings_(settings),
        writer_(writer),
        errors_(errors),
        batchesAhead_(2 * static_cast<std::size_t>(settings.jobs)) {}

  RegisterSummary Run() {
    RegisterSummary summary;
    YearTotals totals;
    {
      std::vector<std::jthread> workers;
      for (unsigned i = 0; i < settings_.jobs; ++i) workers.emplace_back([this] { Work(); });
      try {
        WriteInOrder(summary, totals);
      } catch (...) {
        Stop();
        workers.clear();
        // A failed read as well as the failed write: both are told.
        if (failure_) errors_.Write(settings_.batch.messagePrefix + MessageOf(failure_) + "\n");
        throw;
      }
    }
    if (failure_) std::rethrow_exception(failure_);
    if (settings_.batch.year) {
      const std::string total = "Total of " + DecimalText(*settings_.batch.year) + ": ";
      if (auto overflow = totals.Overflow()) {
        summary.totalProblem = total + *overflow;
      } else {
        summary.totalProblem = WriteTotal(totals, total);
      }
    }
    writer_.Finish();
    return summary;
  }

 private:
  void Stop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }

  // Writes the Total row, or says which of its cells the writer cannot hold.
  std::optional<std::string> WriteTotal(const YearTotals& totals, const std::string& total) {
    RowBatch rows(columnCount_);
    const std::span<Cell> cells = rows.AddRow();
    totals.FillRow(cells);
    const std::vector<Column> columns = ScheduleOutputColumns(true);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (auto problem = writer_.CellProblem(column, cells[column])) {
        return total + std::string(columns[column].heading) + ": " + *problem;
      }
    }
    EncodedRows encoded;
    writer_.Encode(rows, encoded);
    writer_.Write(encoded);
    return std::nullopt;
  }

  void Fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    stopping_ = true;
    changed_.notify_all();
  }

  bool HeadReady() const {
    const auto head = batches_.find(nextWrite_);
    return head != batches_.end() && (!head->second.parts.empty() || head->second.done);
  }

  void WritePart(Part& part) {
    try {
      writer_.Write(part.encoded);
    } catch (...) {
      errors_.Write(part.messages);  // the assets' failures are told, the write's after them
      throw;
    }
    if (!part.messages.empty()) errors_.Write(part.messages);
  }

  void WriteInOrder(RegisterSummary& summary, YearTotals& totals) {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] {
        return stopping_ || HeadReady() || (inputEnded_ && nextWrite_ == nextRead_);
      });
      if (stopping_) return;
      const auto head = batches_.find(nextWrite_);
      if (head == batches_.end()) return;  // every batch is written
      BatchProgress& progress = head->second;
      if (!progress.parts.empty()) {
        Part part = std::move(progress.parts.front());
        progress.parts.pop_front();
        bytesInFlight_ -= part.bytes;
        changed_.notify_all();
        lock.unlock();
        WritePart(part);
        lock.lock();
        continue;
      }
      summary.assets += progress.assets;
      summary.failed += progress.failed;
      totals.Add(progress.totals);
      batches_.erase(head);
      ++nextWrite_;
      changed_.notify_all();
    }
  }

  // Reads the next batch of records; false when the input has ended after them.
  bool ReadBatch(std::vector<AssetRecord>& batch) {
    batch.resize(kAssetsPerBatch);
    std::size_t count = 0;
    std::size_t bytes = 0;
    bool more = true;
    while (count < kAssetsPerBatch && bytes < kBatchRecordBytes) {
      if (!reader_.Next(record_)) {
        more = false;
        break;
      }
      for (const std::string& field : record_.fields) bytes += field.size();
      columns_.Extract(record_, batch[count++]);
    }
    batch.resize(count);
    return more;
  }

  // Hands a part of batch `index` to the writer's queue once there is room for it. The batch
  // being written may always add a part once its queue is empty, so the run never stalls.
  void Deliver(std::size_t index, BatchResult& result, bool last) {
    Part part;
    part.bytes = result.bytes + result.messages.size();
    writer_.Encode(result.rows, part.encoded);
    if (result.rows.Columns() != columnCount_) result.rows = RowBatch(columnCount_);
    result.rows.Clear();
    part.messages = std::move(result.messages);
    result.messages.clear();
    result.bytes = 0;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return stopping_ || bytesInFlight_ + part.bytes <= kBytesInFlight ||
             (index == nextWrite_ && batches_[index].parts.empty());
    });
    if (stopping_) throw Stopped{};
    BatchProgress& progress = batches_[index];
    bytesInFlight_ += part.bytes;
    progress.parts.push_back(std::move(part));
    if (last) {
      progress.done = true;
      progress.assets = result.assets;
      progress.failed = result.failed;
      progress.totals = result.totals;
    }
    changed_.notify_all();
  }

  void Work() {
    MemoryList list;
    std::vector<AssetRecord> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] {
        return stopping_ || inputEnded_ || nextRead_ < nextWrite_ + batchesAhead_;
      });
      if (stopping_ || inputEnded_) return;
      try {
        inputEnded_ = !ReadBatch(batch);
      } catch (...) {
        lock.unlock();
        Fail(std::current_exception());
        return;
      }
      if (batch.empty()) {
        changed_.notify_all();
        return;
      }
      const std::size_t index = nextRead_++;
      batches_[index];
      if (inputEnded_) changed_.notify_all();
      lock.unlock();
      BatchResult result;
      result.rows = RowBatch(columnCount_);
      try {
        WorkOutBatch(batch, settings_.batch, writer_, list, result,
                     [&](BatchResult& part) { Deliver(index, part, false); });
        Deliver(index, result, true);
      } catch (const Stopped&) {
        return;
      } catch (...) {
        Fail(std::current_exception());
        return;
      }
      lock.lock();
    }
  }

  CsvReader& reader_;
  const RegisterColumns& columns_;
  const RegisterSettings& settings_;
  RowWriter& writer_;
  const Output& errors_;
  const std::size_t columnCount_ = ScheduleOutputColumns(true).size();
  const std::size_t batchesAhead_;

  std::mutex mutex_;
  std::condition_variable changed_;
  CsvRecord record_;  // the reader's scratch record, used under the mutex
  std::map<std::size_t, BatchProgress> batches_;
  std::size_t bytesInFlight_ = 0;
  std::size_t nextRead_ = 0;
  std::size_t nextWrite_ = 0;
  bool inputEnded_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace

RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors) {
  CsvReader reader(input);
  CsvRecord headings;
  bool found = false;
  try {
    found = reader.Next(headings);
  } catch (const InputError& error) {
    throw UsageError(error.what());
  }
  if (!found) throw UsageError(settings.batch.fileName + ": no headings: the file is empty");
  const RegisterColumns columns(headings, settings.batch.fileName);
  if (columns.Warning()) errors.Write(settings.batch.messagePrefix + *columns.Warning() + "\n");
  writer.Begin();
  Pipeline pipeline(reader, columns, settings, writer, errors);
  return pipeline.Run();
}

}  // namespace depreciation
