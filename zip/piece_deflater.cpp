// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/piece_deflater.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "io/io_errors.h"
#include "zip/zip_output.h"
#include "zip/zlib_library.h"

namespace depreciation {

// Deflates each piece on a thread that belongs to one slot. The caller fills a slot and sets
// `working`; Run deflates the input, clears `working` and notifies; Take waits for that and
// returns the slot's output, which stays good until the slot is given another piece. A thread's
// exception is stored in its slot and rethrown by Take, so it surfaces in the caller.
PieceDeflater::PieceDeflater(std::size_t threads, int level) : level_(level) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    slots_.push_back(std::make_unique<Slot>());
  }
  try {
    // The thread refers to the vector's own element, so the slots must all be in place before the
    // first thread starts.
    for (auto& slot : slots_) slot->thread = std::thread([this, &slot] { Run(*slot); });
  } catch (const std::system_error& error) {
    // The destructor does not run when a constructor throws, and destroying a joinable std::thread
    // ends the program.
    StopStarted();
    throw ResourceError(std::string("cannot start the threads that deflate the workbook's rows: ") +
                        error.what());
  } catch (...) {
    StopStarted();
    throw;
  }
}

void PieceDeflater::StopStarted() {
  for (auto& slot : slots_) {
    if (!slot->thread.joinable()) continue;
    {
      const std::lock_guard lock(slot->mutex);
      slot->stopping = true;
    }
    slot->changed.notify_one();
    slot->thread.join();
  }
}

PieceDeflater::~PieceDeflater() {
  // All threads are told to stop before any is joined, so they wind up side by side.
  for (auto& slot : slots_) {
    {
      const std::lock_guard lock(slot->mutex);
      slot->stopping = true;
    }
    slot->changed.notify_one();
  }
  for (const auto& slot : slots_) slot->thread.join();
}

void PieceDeflater::Run(Slot& slot) const {
  const ZlibLibrary& zlib = ZlibLibrary::Get();
  z_stream stream{};
  bool ready = false;
  std::unique_lock lock(slot.mutex);
  for (;;) {
    slot.changed.wait(lock, [&] { return slot.working || slot.stopping; });
    // Tested before `working`: a piece not yet begun is dropped at shutdown.
    if (slot.stopping) break;
    // Deflating needs no lock: while `working` is true the caller leaves input and output alone.
    lock.unlock();
    std::exception_ptr failure;
    try {
      if (!ready) {
        if (const int result = zlib.DeflateInit(stream, level_); result != Z_OK) {
          ThrowZlibFailure(result, stream, "cannot deflate the workbook's rows");
        }
        // Set only on success, so a failed start is tried again with the next piece and never
        // passed to `end`.
        ready = true;
      } else if (zlib.reset(&stream) != Z_OK) {
        throw std::runtime_error("the compressor cannot be reset");
      }
      DeflateInto(stream, slot.input, slot.output);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    slot.failure = failure;
    slot.working = false;
    slot.changed.notify_one();
  }
  if (ready) zlib.end(&stream);
}

DeflatedPiece& PieceDeflater::Take(Slot& slot) const {
  std::unique_lock lock(slot.mutex);
  slot.changed.wait(lock, [&] { return !slot.working; });
  // Cleared before the rethrow, so that a failed piece is not taken twice.
  slot.holding = false;
  if (slot.failure) std::rethrow_exception(std::exchange(slot.failure, nullptr));
  return slot.output;
}

}  // namespace depreciation
