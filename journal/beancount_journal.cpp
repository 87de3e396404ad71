// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/beancount_journal.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <string>

#include "journal/journal_text.h"
#include "schedule/errors.h"

namespace depreciation {
namespace {

// Turns journal entries into beancount transaction text and throws on a currency, name or account
// that does not fit the syntax. The constructor fixes the one currency that both append methods
// put after each amount. The append methods do not test accounts or descriptions themselves, so
// CheckAccount and CheckName have to run on them first. Both share AppendHeading for the first
// line, add to the end of the caller's string and finish with a blank line.
constexpr std::string_view kFormatName = "a beancount journal";
constexpr std::array<std::string_view, 5> kRootAccounts{"Assets", "Liabilities", "Equity", "Income",
                                                        "Expenses"};
constexpr std::size_t kLongestCurrency = 24;

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond ASCII, bean-check takes a component that begins with an upper-case letter or a digit
// (of any script) and goes on with letters, digits and marks.
bool BeginsComponent(utf8proc_int32_t codePoint) {
  if (codePoint < 0x80) {
    const char c = static_cast<char>(codePoint);
    return IsCapital(c) || IsDigit(c);
  }
  // Title-case letters and letters without case may go on a component but not begin one, so the
  // set here is narrower than in GoesOnComponent.
  const utf8proc_category_t category = utf8proc_category(codePoint);
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_ND;
}

bool GoesOnComponent(utf8proc_int32_t codePoint) {
  // The hyphen is taken here but not in BeginsComponent: "Office-2" passes and "-Office" does not.
  if (codePoint < 0x80) {
    const char c = static_cast<char>(codePoint);
    return IsCapital(c) || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-';
  }
  switch (utf8proc_category(codePoint)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// `component` is UTF-8 (RefuseControlCharacters has seen it).
bool IsAccountComponent(std::string_view component) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(component.data());
  bool first = true;
  for (std::size_t i = 0; i < component.size();) {
    utf8proc_int32_t codePoint = 0;
    // The remaining length bounds the read, since a view need not end in a zero byte. The result
    // is the number of bytes used, or negative for malformed UTF-8.
    const utf8proc_ssize_t length = utf8proc_iterate(
        bytes + i, static_cast<utf8proc_ssize_t>(component.size() - i), &codePoint);
    // A length of zero would leave i where it is and the loop would never end.
    if (length <= 0) return false;
    if (!(first ? BeginsComponent(codePoint) : GoesOnComponent(codePoint))) return false;
    first = false;
    i += static_cast<std::size_t>(length);
  }
  // Still true only when the component is empty, which refuses "Assets:" and "Assets::Bank".
  return !first;
}

bool IsCurrency(std::string_view text) {
  // The length is tested first because front() and back() need a character to read.
  if (text.size() < 2 || text.size() > kLongestCurrency) return false;
  if (!IsCapital(text.front())) return false;
  if (!IsCapital(text.back()) && !IsDigit(text.back())) return false;
  // The ends have passed stricter tests by now, so this matters for the characters between: "US.D"
  // passes, while "USD-" has already failed on its last one.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return IsCapital(c) || IsDigit(c) || c == '\'' || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace

BeancountJournal::BeancountJournal(std::string_view currency, std::string_view currencyField)
    : currency_(currency) {
  // IsCurrency would refuse an empty currency too, but this message says that one is required.
  if (currency.empty()) {
    throw ConversionError(std::string(currencyField) +
                          " is required for a beancount journal, whose amounts all have one");
  }
  if (!IsCurrency(currency)) {
    RefuseJournalText(currencyField, currency,
                      "is not a beancount currency (2 to 24 of capitals, digits and ' . _ -, "
                      "beginning with a capital and ending with a capital or a digit: EUR)");
  }
}

void BeancountJournal::CheckName(std::string_view name, std::string_view field) const {
  RefuseControlCharacters(field, name, kFormatName);
}

void BeancountJournal::CheckAccount(std::string_view account, std::string_view field) const {
  // Runs before the split because IsAccountComponent decodes UTF-8.
  RefuseControlCharacters(field, account, kFormatName);
  const std::size_t colon = account.find(':');
  const std::string_view root = account.substr(0, colon);
  // A root alone, such as "Assets", has no colon and is refused. The comparison is exact, so
  // "assets:Bank" fails too.
  bool valid = colon != std::string_view::npos &&
               std::find(kRootAccounts.begin(), kRootAccounts.end(), root) != kRootAccounts.end();
  // Each pass tests the text between two colons. In "Assets:Bank:Main" start is 6 and next is 11,
  // which gives the 4 characters from 7, "Bank". For the last component next is npos, substr stops
  // at the end of the text, and the loop ends.
  for (std::size_t start = colon; valid && start != std::string_view::npos;) {
    const std::size_t next = account.find(':', start + 1);
    valid = IsAccountComponent(account.substr(start + 1, next - start - 1));
    start = next;
  }
  if (!valid) {
    RefuseJournalText(field, account,
                      "is not a beancount account (Assets, Liabilities, Equity, Income or "
                      "Expenses, then components after \":\", each beginning with a capital or a "
                      "digit and holding letters, digits and \"-\": Expenses:Depreciation)");
  }
}

namespace {

// The entry's first line: its date, flag and description, quotes and backslashes escaped.
void AppendHeading(std::string& out, const Date& date, const std::string& description) {
  out += IsoDate(date);
  out += " * \"";
  for (const char c : description) {
    // An unescaped quote would end the description early, and a lone backslash would change the
    // character after it.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

void BeancountJournal::AppendCompound(std::string& out, const CompoundEntry& entry) const {
  AppendHeading(out, entry.date, entry.description);
  for (const JournalPosting& posting : entry.postings) {
    // The line break comes before each posting because AppendHeading leaves its line open.
    out += "\n  ";
    out += posting.account;
    out += "  ";
    // The sign tells the side: debits go out plain and credits with a minus.
    out += PlainAmount(posting.amount);
    out += ' ';
    out += currency_;
  }
  out += "\n\n";
}

void BeancountJournal::Append(std::string& out, const JournalEntry& entry) const {
  const std::string amount = PlainAmount(entry.amount);
  AppendHeading(out, entry.date, entry.description);
  out += "\n  ";
  out += entry.debitAccount;
  out += "  ";
  out += amount;
  out += ' ';
  out += currency_;
  out += "\n  ";
  out += entry.creditAccount;
  // The minus is put before text already formatted, which relies on the entry's amount being above
  // zero. 1600.00 becomes "1600.00" on the debit line and "-1600.00" here.
  out += "  -";
  out += amount;
  out += ' ';
  out += currency_;
  out += "\n\n";
}

}  // namespace depreciation
