// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/lookahead_source.h"

#include <algorithm>

namespace depreciation {

// Peeked bytes gather in one buffer, which Read hands out before it turns to the source itself.
// Peeking must be over before reading starts, or bytes further on would pass for the first ones.
std::string_view LookaheadSource::Peek(std::size_t size) {
  while (ahead_.size() < size && !ended_) {
    const std::size_t had = ahead_.size();
    ahead_.resize(size);
    const std::size_t got = source_.Read(ahead_.data() + had, size - had);
    ahead_.resize(had + got);
    ended_ = got == 0;
  }
  return std::string_view(ahead_).substr(0, size);
}

std::size_t LookaheadSource::Read(char* buffer, std::size_t size) {
  if (handedOut_ < ahead_.size()) {
    const std::size_t count = std::min(size, ahead_.size() - handedOut_);
    std::copy_n(ahead_.data() + handedOut_, count, buffer);
    handedOut_ += count;
    if (handedOut_ == ahead_.size()) {
      ahead_.clear();  // its room is given back; nothing peeks again once reading has begun
      ahead_.shrink_to_fit();
      handedOut_ = 0;
    }
    return count;
  }
  // An end met while peeking is remembered, so the source is not asked again.
  if (ended_) return 0;
  return source_.Read(buffer, size);
}

}  // namespace depreciation
