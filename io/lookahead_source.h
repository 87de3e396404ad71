// SPDX-License-Identifier: GPL-3.0-or-later
// A byte source whose first bytes can be looked at before they are read: what kind of file it
// is, and what separates a CSV file's fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/byte_source.h"

namespace depreciation {

class LookaheadSource final : public ByteSource {
 public:
  explicit LookaheadSource(ByteSource& source) : source_(source) {}

  // The first `size` bytes of the input, fewer only at its end; Read hands them out again.
  std::string_view Peek(std::size_t size);
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  ByteSource& source_;
  std::string ahead_;
  std::size_t handedOut_ = 0;
  bool ended_ = false;
};

}  // namespace depreciation
