// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <string_view>

namespace depreciation {
namespace {

// Splits a byte stream into CSV records with a state machine that takes one byte a step from a
// refilled buffer. Next skips empty lines, then moves between the start of a field, unquoted text,
// quoted text and the byte after a quote until a line end, a fault or the end of the input. line_
// goes up with each LF taken, in whichever state. The caller's record is filled again on each
// call, its old strings cleared for reuse.
constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(ByteSource& source, char separator)
    : source_(source), separator_(separator), buffer_(kBufferSize) {}

bool CsvReader::Fill() {
  if (atEnd_) return false;
  // Keeps the last byte, so that Unget works across a refill.
  std::size_t keep = 0;
  if (end_ > 0) {
    buffer_[0] = buffer_[end_ - 1];
    keep = 1;
  }
  const std::size_t got = source_.Read(buffer_.data() + keep, buffer_.size() - keep);
  // A read of nothing counts as the end for good. position_ and end_ stay as they were, so the
  // last byte can still be put back.
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  position_ = keep;
  end_ = keep + got;
  return true;
}

int CsvReader::Get() {
  if (position_ == end_ && !Fill()) return kEnd;
  // Through unsigned char, byte 0xFF comes back as 255 and cannot be mistaken for kEnd, which is
  // -1.
  return static_cast<unsigned char>(buffer_[position_++]);
}

void CsvReader::SkipRestOfLine() {
  for (int c = Get(); c != kEnd; c = Get()) {
    if (c == '\n') {
      ++line_;
      return;
    }
  }
}

bool CsvReader::Next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    // One read may bring fewer bytes than the mark has, so reading goes on until it can be
    // compared whole or the input ends.
    while (end_ < kByteOrderMark.size()) {
      const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
      if (got == 0) break;
      end_ += got;
    }
    if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
      position_ = kByteOrderMark.size();
    }
  }
  for (;;) {  // empty lines
    const int c = Get();
    if (c == kEnd) return false;
    if (c == '\n') {
      ++line_;
      continue;
    }
    if (c == '\r') {
      const int after = Get();
      if (after == '\n') {
        ++line_;
        continue;
      }
      // Two steps back in all, this byte and then the CR below, so that the record starts with the
      // CR; the byte Fill keeps allows it even when the CR was the last in the buffer. At the end
      // of the input nothing was taken, so only the CR goes back.
      if (after != kEnd) Unget();
    }
    Unget();
    break;
  }

  record.line = line_;
  record.fault.clear();
  // The number of fields in use; strings beyond it are left from a wider earlier record until the
  // resize at the end drops them.
  std::size_t count = 1;
  if (record.fields.empty()) record.fields.emplace_back();
  record.fields[0].clear();
  auto nextField = [&record, &count] {
    if (record.fields.size() == count) record.fields.emplace_back();
    record.fields[count++].clear();
  };

  enum class State { FieldStart, Unquoted, Quoted, AfterQuote } state = State::FieldStart;
  for (;;) {
    const int c = Get();
    if (c == kEnd) {
      std::string& last = record.fields[count - 1];
      if (state == State::Quoted) record.fault = "the quote that opens a field is never closed";
      if (state == State::Unquoted && !last.empty() && last.back() == '\r') last.pop_back();
      break;
    }
    const char ch = static_cast<char>(c);
    std::string& field = record.fields[count - 1];
    if (state == State::FieldStart) {
      if (ch == '"') {
        state = State::Quoted;
        continue;
      }
      // The same byte goes on to the unquoted case, so a separator here ends an empty field: a,,b
      // gives three fields.
      state = State::Unquoted;
    }
    if (state == State::Unquoted) {
      if (ch == separator_) {
        nextField();
        state = State::FieldStart;
      } else if (ch == '\n') {
        ++line_;
        // The CR of a CRLF was taken as text a step earlier and comes off here.
        if (!field.empty() && field.back() == '\r') field.pop_back();
        break;
      } else if (ch == '"') {
        record.fault = "a quote inside a field that does not begin with one";
        SkipRestOfLine();
        break;
      } else {
        field += ch;
      }
    } else if (state == State::Quoted) {
      if (ch == '"') {
        state = State::AfterQuote;
      } else {
        if (ch == '\n') ++line_;
        field += ch;
      }
    } else {  // after the closing quote, or the first of two quotes
      if (ch == '"') {
        field += '"';
        state = State::Quoted;
      } else if (ch == separator_) {
        nextField();
        state = State::FieldStart;
      } else if (ch == '\n') {
        ++line_;
        break;
      } else {
        if (ch == '\r') {
          const int after = Get();
          if (after == '\n') {
            ++line_;
            break;
          }
        }
        record.fault = "a character follows the closing quote of a field";
        SkipRestOfLine();
        break;
      }
    }
  }
  record.fields.resize(count);
  return true;
}

}  // namespace depreciation
