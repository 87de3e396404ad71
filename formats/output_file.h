// SPDX-License-Identifier: GPL-3.0-or-later
// Whole blocks of output written to a file descriptor: one write call a block, as long as the
// kernel takes the block whole.
#pragma once

#include <string>
#include <string_view>

namespace depreciation {

class OutputFile {
 public:
  // `name` names the file in messages ("standard output").
  OutputFile(int descriptor, std::string name) : descriptor_(descriptor), name_(std::move(name)) {}

  // Writes all of `block`; OutputError naming the file and the cause when that fails.
  void Write(std::string_view block) const;

 private:
  int descriptor_;
  std::string name_;
};

}  // namespace depreciation
