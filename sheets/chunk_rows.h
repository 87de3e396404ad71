// SPDX-License-Identifier: GPL-3.0-or-later
// What parses a sheet's chunk (see sheet_chunks.h) into rows, whatever the format: a handler of
// the chunk's XML that queues each row that is not empty as it ends, a repeated row once with
// its count.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "sheets/sheet_record.h"
#include "xml/xml_stream.h"

namespace depreciation {

struct RepeatedRow {
  SheetRecord record;
  long count = 1;  // the rows it stands for: `record`, then the same numbered on
};

using RowQueue = std::deque<RepeatedRow>;

// Thrown by a handler whose rows, in one parse, come to more than it may hold at once: the chunk
// is parsed again a few rows at a time (see ChunkRows::HoldAtMost).
struct ChunkTooRich {};

class ChunkRows : public XmlHandler {
 public:
  // The row a fault met now stands in: the row being read, or the one after the last.
  virtual long FaultRow() const = 0;
  // Ends the row being read as one whose XML was cut short, with `fault`.
  virtual void CutRowShort(const std::string& fault) = 0;
  // The columns that matter, once the headings (the first row that is not empty) are read.
  virtual const std::optional<std::size_t>& Width() const = 0;
  // Past `bytes` of rows queued since the last call, the handler pauses `stream` (when given)
  // or throws ChunkTooRich. A handler whose rows never hold more than their XML ignores it.
  virtual void HoldAtMost(std::size_t /*bytes*/, XmlStream* /*stream*/) {}
};

}  // namespace depreciation
