// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csv_reader.h"

#include <string_view>

#include "text/size_text.h"

namespace depreciation {
namespace {

// Reads CSV from a byte source one record at a time through a single buffer. Next passes over the
// byte-order mark and empty lines, then ReadRecord takes bytes from Get through four states and
// fills the caller's record. Faults are told in the record: after a malformed field the rest of
// its line is dropped and the next call goes on, but a record over the limit sets stopped_ and
// ends the reading. line_ is the line being read, lastLine_ that of the last byte taken.
constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

// "1 MiB (1048576 bytes)".
std::string LimitText(std::size_t bytes) {
  const std::string size = SizeText(bytes);
  const std::string exact = std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  return size == exact ? size : size + " (" + exact + ")";
}

}  // namespace

CsvReader::CsvReader(ByteSource& source, char separator, const CsvLimits& limits)
    : source_(source), separator_(separator), limits_(limits), buffer_(kBufferSize) {}

bool CsvReader::Fill() {
  if (atEnd_) return false;
  // Keeps the last byte, so that Unget works across a refill.
  std::size_t keep = 0;
  if (end_ > 0) {
    buffer_[0] = buffer_[end_ - 1];
    keep = 1;
  }
  // The kept byte was already handed out, so reading resumes just after it, and a full buffer
  // refills with one byte fewer.
  const std::size_t got = source_.Read(buffer_.data() + keep, buffer_.size() - keep);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  filled_ += got;
  position_ = keep;
  end_ = keep + got;
  return true;
}

int CsvReader::Get() {
  if (position_ == end_ && !Fill()) return kEnd;
  // Noted before the caller moves line_ on, so a line end belongs to the line it ends.
  lastLine_ = line_;
  return static_cast<unsigned char>(buffer_[position_++]);
}

// Must run before the first Get, as it fills the buffer from its start. It loops because a source
// may give fewer than three bytes at a time.
void CsvReader::SkipByteOrderMark() {
  while (end_ < kByteOrderMark.size()) {
    const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) break;
    end_ += got;
    filled_ += got;
  }
  if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark)) {
    position_ = kByteOrderMark.size();
  }
}

// Makes a carriage return and line feed count as one line end; any other byte is put back for the
// next Get.
bool CsvReader::TakeLineFeed() {
  const int next = Get();
  if (next == '\n') return true;
  if (next != kEnd) Unget();
  return false;
}

// Stops at the first line end even inside quotes, since after a malformed field the quotes can no
// longer be relied on. False means the record's limit was met first.
bool CsvReader::SkipRestOfLine() {
  for (int c = Get(); c != kEnd; c = Get()) {
    if (IsLineEnd(c)) {
      if (c == '\r') TakeLineFeed();
      ++line_;
      return true;
    }
    if (!Count()) return false;
  }
  return true;
}

void CsvReader::EndTooLong(CsvRecord& record, long openQuoteLine) {
  stopped_ = true;
  record.faultKind = CsvFault::TooLong;
  record.fault = firstRecord_ ? "the first record does not end within the first " +
                                    LimitText(limits_.recordBytes) + " of the input"
                              : "the record is longer than " + LimitText(limits_.recordBytes);
  if (openQuoteLine > 0) {
    record.fault += ", with the quote opened on line " + std::to_string(openQuoteLine) + " open";
  }
  record.fault += "; the input is read no further";
}

bool CsvReader::Next(CsvRecord& record) {
  if (stopped_) return false;
  if (!started_) {
    started_ = true;
    SkipByteOrderMark();
  }
  for (;;) {  // empty lines
    const int c = Get();
    if (c == kEnd) return false;
    if (!IsLineEnd(c)) {
      Unget();
      break;
    }
    if (c == '\r') TakeLineFeed();
    ++line_;
    // Empty lines count towards the first record's limit too, so an input of nothing but line ends
    // is not read for ever. ReadRecord has not run here, so the record is filled in by hand.
    if (firstRecord_ && Taken() > limits_.recordBytes) {
      record.fields.assign(1, std::string());
      record.line = line_;
      record.lineCount = 1;
      EndTooLong(record, 0);
      return true;
    }
  }
  recordBytes_ = firstRecord_ ? Taken() : 0;
  ReadRecord(record);
  record.lineCount = lastLine_ - record.line + 1;
  firstRecord_ = false;
  return true;
}

void CsvReader::ReadRecord(CsvRecord& record) {
  record.line = line_;
  record.faultKind = CsvFault::None;
  record.fault.clear();
  // The fields in use; the record's strings are reused from the call before, so each is cleared as
  // it is reached.
  std::size_t count = 1;
  if (record.fields.empty()) record.fields.emplace_back();
  record.fields[0].clear();
  auto nextField = [&record, &count] {
    if (record.fields.size() == count) record.fields.emplace_back();
    record.fields[count++].clear();
  };
  auto malformed = [this, &record](const char* what) {
    record.faultKind = CsvFault::Malformed;
    record.fault = what;
    if (!SkipRestOfLine()) EndTooLong(record, 0);
  };

  enum class State { FieldStart, Unquoted, Quoted, AfterQuote } state = State::FieldStart;
  long quoteLine = 0;
  for (;;) {
    const int c = Get();
    if (c == kEnd) {
      // Only an open quote is a fault at the end of the input; a last record without a line end is
      // complete.
      if (state == State::Quoted) {
        record.faultKind = CsvFault::UnterminatedQuote;
        record.fault = quoteLine == lastLine_
                           ? "unterminated quote; the rest of line " + std::to_string(quoteLine)
                           : "unterminated quote; lines " + std::to_string(quoteLine) + " to " +
                                 std::to_string(lastLine_);
        record.fault +=
            quoteLine == lastLine_ ? " was read into one field" : " were read into one field";
      }
      break;
    }
    // Comes before Count, so the line end that closes a record is not charged to it. After a
    // separator it leaves an empty last field: "a," has two.
    if (state != State::Quoted && IsLineEnd(c)) {
      if (c == '\r') TakeLineFeed();
      ++line_;
      break;
    }
    if (!Count()) {
      EndTooLong(record, state == State::Quoted ? quoteLine : 0);
      break;
    }
    const char ch = static_cast<char>(c);
    // Taken afresh for each byte, since nextField may grow the vector and move its strings.
    std::string& field = record.fields[count - 1];
    if (state == State::FieldStart) {
      if (ch == '"') {
        state = State::Quoted;
        quoteLine = line_;
        continue;
      }
      state = State::Unquoted;
    }
    if (state == State::Unquoted) {
      if (ch == separator_) {
        nextField();
        state = State::FieldStart;
      } else if (ch == '"') {
        malformed("a quote inside a field that does not begin with one");
        break;
      } else {
        field += ch;
      }
    } else if (state == State::Quoted) {
      // Whether this closes the field or is half of a doubled quote shows only with the next byte.
      if (ch == '"') {
        state = State::AfterQuote;
        continue;
      }
      field += ch;
      if (ch == '\n') {
        ++line_;
      } else if (ch == '\r') {
        if (TakeLineFeed()) {
          // This line feed was taken outside the loop's own Get, so it has to be counted here.
          if (!Count()) {
            EndTooLong(record, quoteLine);
            break;
          }
          field += '\n';
        }
        ++line_;
      }
    } else {  // after the closing quote, or the first of two quotes
      if (ch == '"') {
        field += '"';
        state = State::Quoted;
      } else if (ch == separator_) {
        nextField();
        state = State::FieldStart;
      } else {
        malformed("a character follows the closing quote of a field");
        break;
      }
    }
  }
  // Drops what a longer record before left behind: after 7 fields, a record of 3 keeps 3.
  record.fields.resize(count);
}

}  // namespace depreciation
