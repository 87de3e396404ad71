// SPDX-License-Identifier: GPL-3.0-or-later
// Deflates pieces of a stream on a few threads of its own, side by side, and gives them back in
// the order they came. Each thread keeps its buffers and its compressor from piece to piece, so
// that a long stream takes no more memory than its first pieces.
#pragma once

#include <zlib.h>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zip/zip_output.h"

namespace depreciation {

class PieceDeflater {
 public:
  // `threads` at least 1; `level` as zlib takes it.
  PieceDeflater(std::size_t threads, int level);
  ~PieceDeflater();
  PieceDeflater(const PieceDeflater&) = delete;
  PieceDeflater& operator=(const PieceDeflater&) = delete;

  // Takes `bytes` to deflate (leaving `bytes` an empty buffer with room) once a thread is free;
  // `done` is given, in order, each piece deflated before the thread takes this one.
  template <typename Done>
  void Add(std::string& bytes, Done&& done);
  // Gives `done` every piece not yet given, in order.
  template <typename Done>
  void Finish(Done&& done);

 private:
  struct Slot {
    std::mutex mutex;
    std::condition_variable changed;
    std::string input;
    DeflatedPiece output;
    bool working = false;  // input given, output not yet made
    bool holding = false;  // output made or being made, not yet taken
    bool stopping = false;
    std::exception_ptr failure;
    std::thread thread;
  };
  void Run(Slot& slot) const;
  // Ends and joins the threads started so far.
  void StopStarted();
  // Waits for the slot's piece and hands it over; the exception the thread met, if it failed.
  DeflatedPiece& Take(Slot& slot) const;

  int level_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::size_t next_ = 0;   // the slot the next piece goes to
  std::size_t taken_ = 0;  // the slot whose piece is the next to be taken
  std::size_t holding_ = 0;
};

template <typename Done>
void PieceDeflater::Add(std::string& bytes, Done&& done) {
  Slot& slot = *slots_[next_];
  if (slot.holding) {  // the oldest piece: the slots are used in turn
    done(Take(slot));
    taken_ = (taken_ + 1) % slots_.size();
    --holding_;
  }
  {
    const std::lock_guard lock(slot.mutex);
    slot.input.swap(bytes);
    slot.working = true;
    slot.holding = true;
  }
  slot.changed.notify_one();
  bytes.clear();
  ++holding_;
  next_ = (next_ + 1) % slots_.size();
}

template <typename Done>
void PieceDeflater::Finish(Done&& done) {
  for (; holding_ > 0; --holding_) {
    done(Take(*slots_[taken_]));
    taken_ = (taken_ + 1) % slots_.size();
  }
}

}  // namespace depreciation
