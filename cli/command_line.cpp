// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "csv/csv_dialect.h"
#include "io/io_errors.h"
#include "register/register_columns.h"
#include "schedule/calendar_date.h"
#include "schedule/errors.h"
#include "schedule/exact_decimal.h"
#include "schedule/int16_conversions.h"

namespace depreciation {
namespace {

// Turns the argument list into a checked CommandLine, or throws UsageError at the first thing that
// does not fit. The first word picks one of four forms; a loop then stores each option's text by
// name, with no regard to its meaning, and the checks for that form read those texts afterwards.
// So an unknown or repeated option is reported before a bad value, wherever each stands. The
// journal form hands its own options to a separate step, which relies on the year having been
// stored already. The usage text is kept here too, beside the names it describes.
constexpr std::string_view kHelpHint = " (see depreciation-schedule --help)";
// The upper bound for --jobs. The refusal message spells 1024 out as text, so the two have to
// change together.
constexpr unsigned kMostJobs = 1024;

// Being noreturn lets callers end on a refusal without a return value, as ReadFormat does, and use
// an optional straight after the check that refuses when it is empty.
[[noreturn]] void Refuse(const std::string& message) {
  throw UsageError(message + std::string(kHelpHint));
}

// Gives nothing for text that is empty, holds anything but digits or is too large for unsigned, so
// callers test one result and then apply their own range. Leading zeros pass: "007" gives 7, while
// "+7", "7.0" and " 7" give nothing.
std::optional<unsigned> WholeNumber(std::string_view text) {
  unsigned number = 0;
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Digits alone can still overflow; from_chars reports that as an error instead of wrapping
  // round.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The match is exact and case-sensitive, so "CSV" is refused. Journals have their own reader
// because the same --format option takes other words there.
OutputFormat ReadFormat(std::string_view text) {
  if (text == "table") return OutputFormat::Table;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "xlsx") return OutputFormat::Workbook;
  Refuse("--format: " + Quoted(text) + " is not table, csv or xlsx");
}

JournalFormat ReadJournalFormat(std::string_view text) {
  if (text == "csv") return JournalFormat::Csv;
  if (text == "ledger") return JournalFormat::Ledger;
  if (text == "beancount") return JournalFormat::Beancount;
  Refuse("--format: " + Quoted(text) + " is not csv, ledger or beancount");
}

// The order matters: ParseCommandLine uses these values as indexes into its table of actions, so a
// new form needs its entry at the same position there.
enum class Form { Schedule, Register, Report, Journal };

// Looks at the first argument alone, so the form word must come before the options. With "--year
// 2024 register assets.csv" the form is Schedule, and --year is then refused as not belonging to
// it. No arguments at all also mean Schedule, which ends in the refusal for the missing --date.
Form FormOf(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return Form::Schedule;
  if (arguments[0] == "register") return Form::Register;
  if (arguments[0] == "report") return Form::Report;
  if (arguments[0] == "journal") return Form::Journal;
  return Form::Schedule;
}

// The texts as typed, before any check. An optional keeps "not given" apart from "given but
// empty": "--output=" stores an empty string, which can be refused, while an absent option leaves
// the default in CommandLine alone. It also shows when an option is given twice.
struct OptionValues {
  std::optional<std::string> date;
  std::optional<std::string> value;
  std::optional<std::string> life;
  std::optional<std::string> format;
  std::optional<std::string> output;
  std::optional<std::string> year;
  std::optional<std::string> jobs;
  std::optional<std::string> separator;
  std::optional<std::string> yearEnd;
  std::optional<std::string> firstYear;
  std::optional<std::string> residual;
  std::optional<std::string> disposal;
  std::optional<std::string> groupBy;
  std::optional<std::string> currency;
  std::optional<std::string> expenseAccount;
  std::optional<std::string> accumulatedAccount;
  std::optional<std::string> assetAccount;
  std::optional<std::string> proceedsAccount;
  std::optional<std::string> gainLossAccount;
};

// Finds where an option's text goes, or null when this form does not take it. The early returns
// nest the forms: Register takes the shared names and the next three, Report those and --group-by,
// Journal all of these and its currency and accounts. A name added below a return is therefore
// refused by the forms that left above it. The pointer leads into the values passed in and is good
// only while they live.
std::optional<std::string>* OptionSlot(OptionValues& values, std::string_view name, Form form) {
  if (name == "--format") return &values.format;
  if (name == "--output") return &values.output;
  if (name == "--year-end") return &values.yearEnd;
  if (name == "--first-year") return &values.firstYear;
  if (name == "--life") return &values.life;
  // A single asset leaves here either way, so --date, --value, --residual and --disposal are not
  // options of the register forms, where --year and the rest are not options of this one.
  if (form == Form::Schedule) {
    if (name == "--date") return &values.date;
    if (name == "--value") return &values.value;
    if (name == "--residual") return &values.residual;
    if (name == "--disposal") return &values.disposal;
    return nullptr;
  }
  if (name == "--year") return &values.year;
  if (name == "--jobs") return &values.jobs;
  if (name == "--separator") return &values.separator;
  if (form == Form::Register) return nullptr;
  if (name == "--group-by") return &values.groupBy;
  if (form == Form::Report) return nullptr;
  if (name == "--currency") return &values.currency;
  if (name == "--expense-account") return &values.expenseAccount;
  if (name == "--accumulated-account") return &values.accumulatedAccount;
  if (name == "--asset-account") return &values.assetAccount;
  if (name == "--proceeds-account") return &values.proceedsAccount;
  if (name == "--gain-loss-account") return &values.gainLossAccount;
  return nullptr;
}

// A register's --life: whole years, at least 1, or "none" for assets never depreciated.
std::string RegisterLife(const std::string& text) {
  // Tested before the number is read, since this text is a word and not a decimal.
  if (IsNeverDepreciated(text)) return text;
  try {
    // The number serves the checks only; the text is returned as typed. "5" passes, "0" gets the
    // message that points to none, and "-5" or "2.5" gets the general one.
    const ExactDecimal life = ReadDecimal(text, "--life");
    if (life.IsZero()) {
      Refuse("--life: " + Quoted(text) +
             ": a life of 0 years cannot be depreciated; --life none is for assets never "
             "depreciated");
    }
    if (life.negative || !life.IsWhole()) {
      Refuse("--life: " + Quoted(text) + " is not a life time; it is a whole number of years");
    }
  } catch (const ConversionError& error) {
    // Turns a failed conversion into a usage error, so the caller sees one kind of error for a bad
    // option, with the help hint added.
    Refuse(error.what());
  }
  return text;
}

// The journal's format, currency and accounts, each checked against what the format carries.
void ReadJournalOptions(const OptionValues& values, CommandLine& line) {
  // The format has to be settled first, because the writer that checks the currency, accounts and
  // year below is made for it.
  if (values.format) line.journalFormat = ReadJournalFormat(*values.format);
  if (values.currency) line.currency = *values.currency;
  if (values.currency && values.currency->empty()) Refuse("--currency: the code is empty");
  // Pairs each account option with the field it fills. The names below follow the same order, as
  // one index serves both; an entry moved in one list alone would blame the wrong option in a
  // message.
  const std::array<std::pair<const std::optional<std::string>*, std::string*>, 5> options{{
      {&values.expenseAccount, &line.accounts.expense},
      {&values.accumulatedAccount, &line.accounts.accumulated},
      {&values.assetAccount, &line.disposalAccounts.asset},
      {&values.proceedsAccount, &line.disposalAccounts.proceeds},
      {&values.gainLossAccount, &line.disposalAccounts.gainLoss},
  }};
  constexpr std::array<std::string_view, 5> kNames{"--expense-account", "--accumulated-account",
                                                   "--asset-account", "--proceeds-account",
                                                   "--gain-loss-account"};
  // A pass of its own ahead of the writer, so an empty account is refused before the currency is
  // checked against the format.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (*options[i].first && (*options[i].first)->empty()) {
      Refuse(std::string(kNames[i]) + ": the account is empty");
    }
  }
  try {
    // Made only to apply the format's own rules early, before any register is read, and dropped on
    // return. Making it can itself throw for the currency, which is why it stands inside the try.
    const auto writer = MakeJournalWriter(line.journalFormat, line.currency, "--currency");
    for (std::size_t i = 0; i < options.size(); ++i) {
      // An account not given keeps the default already in the line and is not checked here.
      if (!*options[i].first) continue;
      writer->CheckAccount(**options[i].first, kNames[i]);
      *options[i].second = **options[i].first;
    }
    // Depends on the caller having stored --year in the line before this step; otherwise the test
    // would be skipped.
    if (line.year && *line.year < writer->EarliestYear()) {
      Refuse("--year: " + DecimalText(*line.year) + " is before " +
             DecimalText(writer->EarliestYear()) + ", the first year this journal format reads");
    }
  } catch (const ConversionError& error) {
    Refuse(error.what());
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  // Help is looked for among all arguments before anything is parsed, so it wins over every
  // mistake, over --version and even over its place as a value: "--date --help" shows the help.
  if (std::any_of(arguments.begin(), arguments.end(), [](std::string_view argument) {
        return argument == "--help" || argument == "-h";
      })) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  // Like help, found in any position and answered without parsing the rest.
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    line.action = CommandLine::Action::Version;
    return line;
  }

  const Form form = FormOf(arguments);
  const bool readsRegister = form != Form::Schedule;
  // Indexed by Form, entry for entry in the order of that enum.
  static constexpr std::array kActions{CommandLine::Action::Schedule, CommandLine::Action::Register,
                                       CommandLine::Action::Report, CommandLine::Action::Journal};
  line.action = kActions[static_cast<std::size_t>(form)];
  // The working of each figure is for the schedules' own rows.
  const bool explains = form == Form::Schedule || form == Form::Register;
  // Steps over the form word, which would otherwise be taken as the FILE.
  std::size_t next = readsRegister ? 1 : 0;
  OptionValues values;
  std::optional<std::string> file;
  for (; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    if (argument.starts_with("--")) {
      // Splits at the first equals sign, so a value may contain more of them. Without one, find
      // gives npos and substr takes the whole argument as the name.
      const std::size_t equals = argument.find('=');
      const std::string_view name = argument.substr(0, equals);
      // The flags that take no value, each only in the forms that use it. In another form the name
      // falls through to OptionSlot, finds no slot and is refused like an unknown option.
      if ((readsRegister && name == "--decimal-comma") || (explains && name == "--explain") ||
          (form == Form::Report && name == "--detail")) {
        // Refers to the field in the line itself, so the field doubles as the record of having
        // been given; it must start false for the repeat check to work.
        bool& flag = name == "--explain"  ? line.explain
                     : name == "--detail" ? line.detail
                                          : line.decimalComma;
        if (equals != std::string_view::npos) Refuse(std::string(name) + " takes no value");
        if (flag) Refuse(std::string(name) + " is given twice");
        flag = true;
        continue;
      }
      std::optional<std::string>* slot = OptionSlot(values, name, form);
      if (slot == nullptr) Refuse(Quoted(name) + " is not an option of this form");
      // A repeat is refused rather than letting the last one win. It is tested before the value is
      // taken, so "--life=5 --life" is reported as given twice and not as lacking a value.
      if (slot->has_value()) Refuse(std::string(name) + " is given twice");
      // Text after the equals sign is taken as it is, even when empty or beginning with two
      // dashes. A separate argument beginning with two dashes counts as the next option, so such a
      // value needs the equals form. One dash is allowed: "--value -5" stores "-5", leaving its
      // meaning to later checks. Taking the separate argument also advances the loop, or it would
      // be read again as a FILE.
      if (equals != std::string_view::npos) {
        *slot = std::string(argument.substr(equals + 1));
      } else if (next + 1 < arguments.size() && !arguments[next + 1].starts_with("--")) {
        *slot = std::string(arguments[++next]);
      } else {
        Refuse(std::string(name) + " needs a value");
      }
    } else if (readsRegister && !file && (argument == "-" || !argument.starts_with("-"))) {
      // One FILE only: a second one reaches the refusal below. A lone dash is accepted as standard
      // input, but "-x" is not taken as a file name.
      file = std::string(argument);
    } else {
      Refuse("unexpected argument " + Quoted(argument));
    }
  }

  // From here each stored text is checked and moved into the line. The first fault in this fixed
  // order is the one reported, whatever order the options were typed in.
  if (readsRegister) {
    if (!file) Refuse(std::string(arguments[0]) + " needs a FILE (- for standard input)");
    line.registerFile = *file;
    if (values.year) {
      // A sign, a fraction or an overflowing number gives nothing and is refused with the same
      // message as a year out of range.
      const auto year = WholeNumber(*values.year);
      if (!year || *year < kFirstYear || *year > kLastYear) {
        Refuse("--year: " + Quoted(*values.year) + " is not a year from " +
               DecimalText(kFirstYear) + " to " + DecimalText(kLastYear));
      }
      line.year = static_cast<int>(*year);
    }
    // When the option is absent the field keeps its default; an explicit 0 is refused rather than
    // read as that default.
    if (values.jobs) {
      const auto jobs = WholeNumber(*values.jobs);
      if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
        Refuse("--jobs: " + Quoted(*values.jobs) + " is not a number of threads from 1 to 1024");
      }
      line.jobs = *jobs;
    }
    if (values.life) line.registerLife = RegisterLife(*values.life);
    if (values.separator) {
      line.separator = SeparatorNamed(*values.separator);
      if (!line.separator) {
        Refuse("--separator: " + Quoted(*values.separator) + " is not , or ; or tab");
      }
    }
    // These two forms describe one year's movement, so --year is required here though a plain
    // register may leave it out. Its range was checked above, so only its absence is left to test.
    // The grouping is copied even when absent, which leaves the line without one.
    if (form == Form::Report || form == Form::Journal) {
      if (!values.year) Refuse(std::string(arguments[0]) + " needs --year YYYY");
      if (values.groupBy && values.groupBy->empty()) Refuse("--group-by: the heading is empty");
      line.groupBy = values.groupBy;
    }
  } else {
    // Only presence is checked: the texts are passed on as typed, so "--date=" gets past this
    // point with an empty date.
    if (!values.date) Refuse("--date DATE is required");
    if (!values.value) Refuse("--value AMOUNT is required");
    line.purchaseDate = *values.date;
    line.value = *values.value;
    if (values.life) line.lifeTime = *values.life;
    // Read and checked by the calculation, after the three fields.
    if (values.residual) line.rules.residual = *values.residual;
    if (values.disposal) line.rules.disposalDate = *values.disposal;
  }
  // The rules apply to every form, so they are read after the branches meet again and before the
  // journal leaves. Their reading errors become usage errors as well.
  try {
    if (values.yearEnd) line.rules.yearEnd = ReadYearEnd(*values.yearEnd);
    if (values.firstYear) line.rules.firstYear = ReadFirstYearConvention(*values.firstYear);
  } catch (const RuleTextError& error) {
    Refuse(error.what());
  }
  // The journal returns early because its --format words differ and its --output is optional with
  // each of them. Going on would refuse "ledger" as a format and "--format csv --output FILE" as a
  // misuse of --output.
  if (form == Form::Journal) {
    ReadJournalOptions(values, line);
    if (values.output) {
      if (values.output->empty()) Refuse("--output: the file name is empty");
      line.output = *values.output;
    }
    return line;
  }
  if (values.format) line.format = ReadFormat(*values.format);
  // Tests the format in the line rather than the option, so it holds for the default as well.
  // Together with the next check it ties the two options: a workbook must have --output, and the
  // other formats must not.
  if (line.format == OutputFormat::Workbook && !values.output) {
    Refuse("--format xlsx needs --output FILE (a workbook is not written to a terminal)");
  }
  if (values.output) {
    if (line.format != OutputFormat::Workbook) {
      Refuse("--output is for --format xlsx; table and csv go to standard output");
    }
    // Comes after the format test, so "--output=" with a table is told that the option does not
    // belong there, not that the name is empty.
    if (values.output->empty()) Refuse("--output: the file name is empty");
    line.output = *values.output;
  }
  return line;
}

// A raw string, so quotes and backslashes print as they stand and each line break is part of the
// text. The view stays valid for the whole run because it refers to a literal. Nothing ties this
// text to the parser: a change to an option, to the forms that take it or to its accepted words
// has to be made here by hand too.
std::string_view HelpText() {
  return R"(Usage: depreciation-schedule --date DATE --value AMOUNT [--life YEARS]
                             [--residual AMOUNT] [--disposal DATE] [RULES]
                             [--explain] [--format table|csv|xlsx]
                             [--output FILE]
   or: depreciation-schedule register FILE [--year YYYY] [--life YEARS]
                             [--jobs N] [--separator ,|;|tab] [--decimal-comma]
                             [RULES] [--explain] [--format table|csv|xlsx]
                             [--output FILE]
   or: depreciation-schedule report FILE --year YYYY [--group-by HEADING]
                             [--detail] [--life YEARS] [--jobs N]
                             [--separator ,|;|tab] [--decimal-comma] [RULES]
                             [--format table|csv|xlsx] [--output FILE]
   or: depreciation-schedule journal FILE --year YYYY [--group-by HEADING]
                             [--life YEARS] [--jobs N] [--separator ,|;|tab]
                             [--decimal-comma] [RULES]
                             [--format csv|ledger|beancount] [--currency CODE]
                             [--expense-account NAME]
                             [--accumulated-account NAME]
                             [--asset-account NAME] [--proceeds-account NAME]
                             [--gain-loss-account NAME] [--output FILE]
RULES: [--year-end DD/MM] [--first-year days|months|half|full]

Draws up straight-line depreciation schedules, worked out as the window's
"Calulate" button does: one row per year (calendar years, or fiscal years
with --year-end) with Year, B/F, Day, Depreciation, Accumulate and C/F.

One asset:
  --date DATE       purchase date, day first: 15/03/2003, 5.3.2003
  --value AMOUNT    the asset's value: 10000, 12,500.00
  --life YEARS      life time in whole years (default 5)
  --residual AMOUNT the residual value depreciation stops at (default 0)
  --disposal DATE   the asset is disposed of then: its fiscal year's row ends
                    the schedule (default: kept to the end of its life)

A register of assets, each worked out as one asset is:
  FILE              CSV (- for standard input): assets.csv; or an xlsx or
                    OpenDocument workbook, whose first sheet is read:
                    assets.xlsx, assets.ods. The first line or row that is not
                    empty has the headings Asset, Purchase Date, Value, Life
                    (or LifeTime(Year), Life (years), Useful Life, Useful Life
                    (years)) and optionally Residual, Disposal Date, In Service,
                    Opening Year, Opening Accumulated and Proceeds, in any
                    order and case; other columns are ignored. A Life of none
                    is an asset never depreciated (land). The output has an
                    Asset column first. Dates may also be written YYYY-MM-DD.
  --life YEARS      the life of every asset whose Life cell is empty, and of
                    every asset without a Life column (which without it is a
                    usage error); whole years, or none
  --year YYYY       only that year's row of each asset, then a Total row
  --jobs N          worker threads (default: one per core)
  --separator SEP   CSV fields separated by , or ; or tab (default: whichever
                    stands between the headings)
  --decimal-comma   CSV or text cells' values, lives and residuals with a
                    decimal comma: 1.234,56  1 234,56  1234,56

The year's movement of fixed assets (report) and its depreciation journal
(journal), for the register's assets in year YYYY (FILE, --jobs, --separator
and --decimal-comma as for a register):
  --group-by HEADING  one row (report) or entry (journal) per value of that
                    column, in the order each first appears; without it the
                    report has a Total row alone and the journal one entry
                    per asset with a charge
  report            Cost B/F, Additions, Disposals, Cost C/F, Depreciation
                    B/F, Charge, On Disposals, Depreciation C/F, NBV B/F and
                    NBV C/F (and Proceeds and Gain/Loss with a Proceeds
                    column), then a Total row
  --detail          the report's row of each asset too, in a column Asset
  journal           entries dated the year's last day: debit the expense
                    account, credit the accumulated-depreciation account; an
                    asset disposed of in the year: its charge on the disposal
                    date, then "Disposal of NAME" removing its cost and
                    depreciation, booking its proceeds and gain or loss
  --format csv      Date,Description,Account,Debit,Credit (the default)
  --format ledger   a journal that ledger and hledger read
  --format beancount  a beancount journal (needs --currency; open the
                    accounts in your own file)
  --currency CODE   the commodity on every amount: EUR
  --expense-account NAME      default Expenses:Depreciation
  --accumulated-account NAME  default Assets:Accumulated-Depreciation
  --asset-account NAME        default Assets:Fixed-Assets
  --proceeds-account NAME     default Assets:Disposal-Proceeds
  --gain-loss-account NAME    default Income:Disposal-Gain-Loss
                    (a register's Expense Account, Accumulated Account, Asset
                    Account and Proceeds Account columns take precedence)
  --output FILE     the journal into FILE (default: standard output), which
                    only a complete run replaces
  For example:
    depreciation-schedule report assets.csv --year 2024 --group-by Category
    depreciation-schedule journal assets.csv --year 2024 --format ledger

Rules (every form):
  --year-end DD/MM  fiscal years end on this day, the last of a month other
                    than February: 31/03, 30/06 (default 31/12); the Year
                    column holds the year in which each fiscal year ends
  --first-year CONVENTION
                    the first year's charge: days (pro rata by days, the
                    default), months (by whole months, the purchase's month
                    counted), half (half a year's) or full (a whole year's)

Output:
  --format table    aligned columns (the default)
  --format csv      RFC 4180 quoting, LF line ends, a heading line first
  --format xlsx     a workbook with amounts as numbers; needs --output FILE,
                    which only a complete run replaces; it prints landscape,
                    one page wide, the headings on every page
  --explain         a last column Working: how each Depreciation was reached,
                    as 2,000.00 × 292 / 365 = 1,600.00
  -h, --help        this help
  --version         the version

Examples:
  depreciation-schedule --date 15/03/2003 --value 10000 --life 5
  depreciation-schedule --date 15/05/2004 --value 10000 --year-end 31/03 \
      --first-year months --residual 1000 --explain
  depreciation-schedule register assets.csv --year 2024 --format csv
  depreciation-schedule register - --format xlsx --output assets.xlsx

Exit status: 0 when every schedule is complete; 1 when a calculation, an
asset or a write fails (a single asset's rows worked out before its error
are written; a register's failed asset writes none); 2 for a usage error.
Errors go to standard error, each line beginning "depreciation-schedule: ".
)";
}

}  // namespace depreciation
