// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csv_dialect.h"

#include <array>
#include <string>

#include "io/io_errors.h"

namespace depreciation {
namespace {

// Finds a CSV file's separator from its heading line alone. FindSeparator drops a byte-order mark,
// cuts the text where HeadingLineEnd says, and notes which candidates stand outside quotes. Both
// scans flip the same quote flag, so they agree on what is quoted.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<char, 3> kSeparators{',', ';', '\t'};

std::string_view SeparatorName(char separator) {
  if (separator == ',') return "a comma";
  if (separator == ';') return "a semicolon";
  return "a tab";
}

}  // namespace

std::optional<std::size_t> HeadingLineEnd(std::string_view start) {
  bool quoted = false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (start[i] == '"') quoted = !quoted;  // a doubled quote closes and opens again
    if ((start[i] == '\n' || start[i] == '\r') && !quoted) return i;  // any line end
  }
  return std::nullopt;
}

char FindSeparator(std::string_view start, std::string_view fileName) {
  if (start.starts_with(kByteOrderMark)) start.remove_prefix(kByteOrderMark.size());
  // With no line end in the text, all of it is taken as the heading line.
  start = start.substr(0, HeadingLineEnd(start).value_or(start.size()));
  std::array<bool, kSeparators.size()> seen{};
  bool quoted = false;
  for (const char c : start) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      // A heading such as "Cost; net" in quotes does not count as a semicolon, so with a comma
      // after it only the comma is seen.
      for (std::size_t i = 0; i < kSeparators.size(); ++i) seen[i] = seen[i] || c == kSeparators[i];
    }
  }
  std::string found;
  // Stays a comma for a file of one column, where no candidate is seen.
  char separator = ',';
  int count = 0;
  for (std::size_t i = 0; i < kSeparators.size(); ++i) {
    if (!seen[i]) continue;
    separator = kSeparators[i];
    if (count++ > 0) found += " and ";
    found += SeparatorName(separator);
  }
  if (count > 1) {
    throw UsageError(std::string(fileName) + ": the heading line has " + found +
                     " between its headings, so which of them separates the fields is not clear; "
                     "give it with --separator");
  }
  return separator;
}

std::optional<char> SeparatorNamed(std::string_view name) {
  if (name == ",") return ',';
  if (name == ";") return ';';
  if (name == "tab") return '\t';
  return std::nullopt;
}

}  // namespace depreciation
