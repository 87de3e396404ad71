// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_run.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "io/io_errors.h"
#include "register/output_columns.h"
#include "register/register_records.h"
#include "schedule/int16_conversions.h"

namespace depreciation {
namespace {

// Small enough to keep a batch per worker within a few hundred kilobytes of records, large
// enough that handing batches out costs little against working them out.
constexpr std::size_t kAssetsPerBatch = 256;
constexpr std::size_t kBatchRecordBytes = std::size_t{256} * 1024;
// And small enough in the rows it can make (see MostRows) that a batch's parts seldom fill its
// queue, so that long schedules are worked out side by side, not one after another.
constexpr std::size_t kBatchRowBytes = std::size_t{512} * 1024;
// About how much a row takes once a writer has made text of it (CSV), besides the name.
constexpr std::size_t kTextRowBytes = 80;
// The most a batch's parts may hold while they wait to be written: with at most two batches a
// worker in flight, the bound on memory, whatever the register's assets, lives and names.
constexpr std::size_t kBatchQueueBytes = std::size_t{1024} * 1024;

// A worker's part of a batch, encoded for the writer.
struct Part {
  EncodedRows encoded;
  std::string messages;
  std::size_t bytes = 0;
};

// A batch's parts as they come, and once it is done, its counts.
struct BatchProgress {
  std::condition_variable room;  // its worker waits here for room for its next part
  std::deque<Part> parts;
  std::size_t queuedBytes = 0;
  bool done = false;
  std::size_t assets = 0;
  std::size_t failed = 0;
  YearTotals totals;
  std::unique_ptr<BatchSums> sums;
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
  Pipeline(RegisterRecords& records, const BatchSettings& batch, const RegisterSettings& settings,
           AssetJob& job, const Output& errors)
      : records_(records),
        batch_(batch),
        settings_(settings),
        job_(job),
        errors_(errors),
        batchesAhead_(2 * static_cast<std::size_t>(settings.jobs)) {}

  RegisterSummary Run() {
    RegisterSummary summary;
    {
      std::vector<std::jthread> workers;
      try {
        for (unsigned i = 0; i < settings_.jobs; ++i) {
          workers.emplace_back([this] {
            try {
              Work();
            } catch (...) {
              Fail(std::current_exception());  // memory ran out outside a batch's working
            }
          });
        }
      } catch (const std::system_error& error) {
        Stop();
        throw ResourceError(std::string("cannot start the worker threads (out of memory, or "
                                        "a limit on threads): ") +
                            error.what());
      }
      try {
        WriteInOrder(summary);
      } catch (...) {
        Stop();
        workers.clear();
        // A failed read as well as the failed write: both are told.
        if (failure_) errors_.Write(settings_.batch.messagePrefix + MessageOf(failure_) + "\n");
        throw;
      }
    }
    if (failure_) std::rethrow_exception(failure_);
    return summary;
  }

 private:
  void Stop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    NotifyAll();
  }

  void NotifyAll() {
    toWriter_.notify_all();
    toWorkers_.notify_all();
    for (auto& [index, progress] : batches_) progress.room.notify_one();
  }

  void Fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    stopping_ = true;
    NotifyAll();
  }

  bool HeadReady() const {
    const auto head = batches_.find(nextWrite_);
    return head != batches_.end() && (!head->second.parts.empty() || head->second.done);
  }

  void WritePart(Part& part) {
    try {
      job_.Write(part.encoded);
    } catch (...) {
      errors_.Write(part.messages);  // the assets' failures are told, the write's after them
      throw;
    }
    if (!part.messages.empty()) errors_.Write(part.messages);
  }

  void WriteInOrder(RegisterSummary& summary) {
    std::unique_lock lock(mutex_);
    for (;;) {
      toWriter_.wait(lock, [this] {
        return stopping_ || HeadReady() || (inputEnded_ && nextWrite_ == nextRead_);
      });
      if (stopping_) return;
      const auto head = batches_.find(nextWrite_);
      if (head == batches_.end()) return;  // every batch is written
      BatchProgress& progress = head->second;
      if (!progress.parts.empty()) {
        Part part = std::move(progress.parts.front());
        progress.parts.pop_front();
        progress.queuedBytes -= part.bytes;
        progress.room.notify_one();
        lock.unlock();
        WritePart(part);
        lock.lock();
        continue;
      }
      summary.assets += progress.assets;
      summary.failed += progress.failed;
      const YearTotals totals = progress.totals;
      const std::unique_ptr<BatchSums> sums = std::move(progress.sums);
      batches_.erase(head);
      ++nextWrite_;
      toWorkers_.notify_one();  // one more batch may be read
      const auto next = batches_.find(nextWrite_);
      if (next != batches_.end()) next->second.room.notify_one();
      lock.unlock();
      job_.Take(totals, sums.get());
      lock.lock();
    }
  }

  // Reads the next batch of records; false when the input has ended after them.
  bool ReadBatch(std::vector<AssetRecord>& batch) {
    batch.resize(kAssetsPerBatch);
    std::size_t count = 0;
    std::size_t bytes = 0;
    bool more = true;
    std::size_t rowBytes = 0;
    while (count < kAssetsPerBatch && bytes < kBatchRecordBytes && rowBytes < kBatchRowBytes) {
      AssetRecord& asset = batch[count];
      if (!records_.Next(asset)) {
        more = false;
        break;
      }
      ++count;
      bytes += asset.name.size() + asset.purchaseDate.size() + asset.value.size() +
               asset.lifeTime.size() + asset.residual.size() + asset.disposalDate.size() +
               asset.inService.size() + asset.openingYear.size() + asset.openingAccumulated.size() +
               asset.proceeds.size() + asset.group.size() + asset.expenseAccount.size() +
               asset.accumulatedAccount.size() + asset.assetAccount.size() +
               asset.proceedsAccount.size();
      if (job_.WritesScheduleRows()) {
        rowBytes +=
            MostRows(asset) * ((rowsAsText_ ? kTextRowBytes : kRowBytes) + asset.name.size());
      }
    }
    batch.resize(count);
    return more;
  }

  // Hands a part of batch `index` to the writer's queue once there is room for it in the batch's
  // queue; an empty queue always has room, so the run never stalls.
  void Deliver(std::size_t index, BatchResult& result, bool last) {
    Part part;
    std::swap(part.encoded, result.encoded);
    // What the part holds: its text, or its rows where the writer keeps them as cells.
    part.bytes = part.encoded.bytes.size() + result.messages.size() +
                 (part.encoded.rows.Empty() ? 0 : result.bytes);
    part.messages = std::move(result.messages);
    result.messages.clear();
    result.bytes = 0;
    std::unique_lock lock(mutex_);
    if (!part.encoded.bytes.empty()) rowsAsText_ = true;
    BatchProgress& progress = batches_[index];
    progress.room.wait(lock, [&] {
      return stopping_ || progress.parts.empty() ||
             progress.queuedBytes + part.bytes <= kBatchQueueBytes;
    });
    if (stopping_) throw Stopped{};
    progress.queuedBytes += part.bytes;
    progress.parts.push_back(std::move(part));
    if (last) {
      progress.done = true;
      progress.assets = result.assets;
      progress.failed = result.failed;
      progress.totals = result.totals;
      progress.sums = std::move(result.sums);
    }
    if (index == nextWrite_) toWriter_.notify_one();
  }

  void Work() {
    MemoryList list;
    std::vector<AssetRecord> batch;
    // One asset's rows at a time, their texts borrowed from the list.
    RowBatch rows(columnCount_);
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        toWorkers_.wait(lock, [this] {
          return stopping_ || inputEnded_ || nextRead_ < nextWrite_ + batchesAhead_;
        });
        if (stopping_ || inputEnded_) return;
      }
      // Reading has a lock of its own, so that the writer and the other workers go on meanwhile;
      // a batch's place is taken while its records are still the last read.
      std::unique_lock reading(readMutex_);
      {
        const std::lock_guard lock(mutex_);
        // Another thread may have set them while this worker waited for its turn to read.
        // cppcheck-suppress knownConditionTrueFalse
        if (stopping_ || inputEnded_) return;
      }
      bool more = false;
      try {
        more = ReadBatch(batch);
      } catch (...) {
        Fail(std::current_exception());
        return;
      }
      std::size_t index = 0;
      {
        const std::lock_guard lock(mutex_);
        if (!more) inputEnded_ = true;
        if (batch.empty()) {
          NotifyAll();
          return;
        }
        index = nextRead_++;
        batches_[index];
        if (inputEnded_) NotifyAll();
      }
      reading.unlock();
      BatchResult result;
      try {
        job_.WorkOut(batch, batch_, list, rows, result,
                     [&](BatchResult& part) { Deliver(index, part, false); });
        Deliver(index, result, true);
      } catch (const Stopped&) {
        return;
      } catch (...) {
        Fail(std::current_exception());
        return;
      }
    }
  }

  RegisterRecords& records_;  // read under readMutex_
  const BatchSettings& batch_;
  const RegisterSettings& settings_;
  AssetJob& job_;
  const Output& errors_;
  const std::size_t columnCount_ = ScheduleOutputColumns(true, batch_.explain).size();
  const std::size_t batchesAhead_;

  std::mutex mutex_;
  std::condition_variable toWriter_;     // a part or a batch's end is ready, or the run ends
  std::condition_variable toWorkers_;    // a batch may be read, or the end
  std::mutex readMutex_;                 // held while a batch is read
  std::atomic<bool> rowsAsText_{false};  // the writer makes text of the rows: less than cells
  std::map<std::size_t, BatchProgress> batches_;
  std::size_t nextRead_ = 0;
  std::size_t nextWrite_ = 0;
  bool inputEnded_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

// The register's own output: every asset's rows, or one year's rows and their Total.
class RegisterJob final : public AssetJob {
 public:
  RegisterJob(RowWriter& writer, bool explain) : writer_(writer), explain_(explain) {}

  void Begin(const RegisterRecords& /*records*/) override { writer_.Begin(); }
  void WorkOut(const std::vector<AssetRecord>& assets, const BatchSettings& batch, MemoryList& list,
               RowBatch& rows, BatchResult& result, const PartReady& ready) const override {
    WorkOutBatch(assets, batch, list, rows, writer_, result, ready);
  }
  void Write(EncodedRows& encoded) override { writer_.Write(encoded); }
  void Take(const YearTotals& totals, BatchSums* /*sums*/) override { totals_.Add(totals); }

  // Writes the Total row, or says which of its cells the writer cannot hold.
  std::optional<std::string> WriteTotal(const std::string& total) {
    const std::vector<Column> columns = ScheduleOutputColumns(true, explain_);
    RowBatch rows(columns.size());
    totals_.AddRow(rows, explain_);
    const RowView cells = rows.Row(0);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (auto problem = writer_.CellProblem(column, cells.Text(column), cells.Number(column))) {
        return total + std::string(columns[column].heading) + ": " + *problem;
      }
    }
    EncodedRows encoded;
    writer_.Encode(rows, encoded);
    writer_.Write(encoded);
    return std::nullopt;
  }

  const YearTotals& Totals() const { return totals_; }

 private:
  RowWriter& writer_;
  bool explain_;
  YearTotals totals_;
};

}  // namespace

RegisterSummary RunAssets(ByteSource& input, const RegisterSettings& settings, AssetJob& job,
                          const Output& errors) {
  RegisterReading reading = settings.reading;
  if (reading.fileName.empty()) reading.fileName = settings.batch.fileName;
  const auto records = OpenRegisterRecords(input, reading);
  BatchSettings batch = settings.batch;
  batch.fileName = records->Place();
  batch.fieldHeadings = records->Columns().FieldHeadings();
  job.Begin(*records);
  Pipeline pipeline(*records, batch, settings, job, errors);
  return pipeline.Run();
}

RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors) {
  RegisterJob job(writer, settings.batch.explain);
  RegisterSummary summary = RunAssets(input, settings, job, errors);
  if (settings.batch.year) {
    const std::string total = "Total of " + DecimalText(*settings.batch.year) + ": ";
    if (auto overflow = job.Totals().Overflow()) {
      summary.totalProblem = total + *overflow;
    } else {
      summary.totalProblem = job.WriteTotal(total);
    }
  }
  writer.Finish();
  return summary;
}

}  // namespace depreciation
