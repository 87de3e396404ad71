// SPDX-License-Identifier: GPL-3.0-or-later
#include "register_run.h"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "io_errors.h"
#include "output_columns.h"
#include "register_records.h"

namespace depreciation {
namespace {

// Small enough to keep a few batches per worker within a few megabytes, large enough that
// handing them out costs little against working them out.
constexpr std::size_t kAssetsPerBatch = 256;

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
      for (unsigned i = 0; i < settings_.jobs; ++i) workers.emplace_back([this] { Work(); });
      try {
        WriteInOrder(summary);
      } catch (...) {
        Stop();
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
    changed_.notify_all();
  }

  void Fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    stopping_ = true;
    changed_.notify_all();
  }

  void WriteInOrder(RegisterSummary& summary) {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] {
        return stopping_ || finished_.contains(nextWrite_) ||
               (inputEnded_ && nextWrite_ == nextRead_);
      });
      if (stopping_) return;
      const auto found = finished_.find(nextWrite_);
      if (found == finished_.end()) return;  // every batch is written
      const std::unique_ptr<BatchOutcome> batch = std::move(found->second);
      finished_.erase(found);
      lock.unlock();
      summary.assets += batch->assets;
      summary.failed += batch->failed;
      job_.Take(*batch);
      if (!batch->messages.empty()) errors_.Write(batch->messages);
      lock.lock();
      ++nextWrite_;
      changed_.notify_all();
    }
  }

  // Reads the next batch of records; false when the input has ended after them.
  bool ReadBatch(std::vector<AssetRecord>& batch) {
    batch.resize(kAssetsPerBatch);
    std::size_t count = 0;
    bool more = true;
    while (count < kAssetsPerBatch) {
      if (!records_.Next(batch[count])) {
        more = false;
        break;
      }
      ++count;
    }
    batch.resize(count);
    return more;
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
      if (inputEnded_) changed_.notify_all();
      lock.unlock();
      std::unique_ptr<BatchOutcome> result;
      try {
        result = job_.WorkOut(batch, batch_, list);
      } catch (...) {
        Fail(std::current_exception());
        return;
      }
      lock.lock();
      finished_.emplace(index, std::move(result));
      changed_.notify_all();
    }
  }

  RegisterRecords& records_;  // read under the mutex
  const BatchSettings& batch_;
  const RegisterSettings& settings_;
  AssetJob& job_;
  const Output& errors_;
  const std::size_t batchesAhead_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::size_t, std::unique_ptr<BatchOutcome>> finished_;
  std::size_t nextRead_ = 0;
  std::size_t nextWrite_ = 0;
  bool inputEnded_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

// The register's own output: every asset's rows, or one year's rows and their Total.
class RegisterJob final : public AssetJob {
 public:
  explicit RegisterJob(RowWriter& writer) : writer_(writer) {}

  void Begin(const RegisterRecords& /*records*/) override { writer_.Begin(); }

  std::unique_ptr<BatchOutcome> WorkOut(const std::vector<AssetRecord>& assets,
                                        const BatchSettings& batch,
                                        MemoryList& list) const override {
    auto result = std::make_unique<BatchResult>();
    // One asset's rows at a time, their texts borrowed from the list.
    RowBatch rows(columnCount_);
    WorkOutBatch(assets, batch, list, rows, writer_, *result);
    return result;
  }

  void Take(BatchOutcome& outcome) override {
    auto& batch = static_cast<BatchResult&>(outcome);
    totals_.Add(batch.totals);
    writer_.Write(batch.encoded);
  }

  const YearTotals& Totals() const { return totals_; }

  void WriteTotal() {
    RowBatch rows(columnCount_);
    totals_.AddRow(rows);
    EncodedRows encoded;
    writer_.Encode(rows, encoded);
    writer_.Write(encoded);
  }

 private:
  RowWriter& writer_;
  const std::size_t columnCount_ = ScheduleOutputColumns(true).size();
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
  job.Begin(*records);
  Pipeline pipeline(*records, batch, settings, job, errors);
  return pipeline.Run();
}

RegisterSummary RunRegister(ByteSource& input, const RegisterSettings& settings, RowWriter& writer,
                            const Output& errors) {
  RegisterJob job(writer);
  RegisterSummary summary = RunAssets(input, settings, job, errors);
  summary.totalsOverflow = job.Totals().overflow;
  if (settings.batch.year && !summary.totalsOverflow) job.WriteTotal();
  writer.Finish();
  return summary;
}

}  // namespace depreciation
