// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbook/workbook_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/file_size_limit.h"
#include "io/io_errors.h"
#include "schedule/errors.h"
#include "schedule/int16_conversions.h"
#include "text/ooxml_text.h"
#include "text/utf8_text.h"

namespace depreciation {
namespace {

// The fastest compression: a sheet is mostly the same few tags, which it still packs eight to
// ten times, and compressing is what takes the time of writing a workbook.
constexpr int kCompression = 1;
// Rows are deflated a piece of this size at a time, so many side by side.
constexpr std::size_t kFlushBytes = std::size_t{256} << 10;
constexpr std::size_t kDeflatingThreads = 4;
constexpr std::size_t kWidestColumn = 255;  // as spreadsheets allow
constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The styles a cell refers to: 0 plain, 1 bold (the headings), 2 amounts.
constexpr std::string_view kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,###.00\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs><cellXfs count=\"4\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFont=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";
// These numbers are positions in the cellXfs list of kStyles, counted from 0, so the list and
// these constants must change together. The leading space lets them follow a cell's reference as
// an attribute.
constexpr std::string_view kHeadingStyle = " s=\"1\"";
constexpr std::string_view kAmountStyle = " s=\"2\"";
// The fourth entry of cellXfs: the amount format in the bold font.
constexpr std::string_view kTotalAmountStyle = " s=\"3\"";

// A 64-bit number has at most 20 digits, so the buffer is large enough for to_chars to succeed,
// and its result needs no check.
void AddNumber(std::string& out, std::uint64_t number) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  out.append(digits.data(), end);
}

// "1234.5" for 123450 cents: the decimal reads as the nearest double to the amount, which is
// what the cents over 100 give, exact to the cent below 10^15 cents.
void AddAmount(std::string& out, std::int64_t cents) {
  auto magnitude = static_cast<std::uint64_t>(cents);
  if (cents < 0) {
    out += '-';
    // Negated as unsigned, where wrapping is defined: the lowest int64 has no positive
    // counterpart.
    magnitude = 0 - magnitude;
  }
  AddNumber(out, magnitude / 100);
  // The cents left over: 123400 gives "1234" with no point, 123405 gives "1234.05", and 123450
  // drops its last zero.
  const auto part = static_cast<unsigned>(magnitude % 100);
  if (part == 0) return;
  out += '.';
  out += static_cast<char>('0' + part / 10);
  if (part % 10 != 0) out += static_cast<char>('0' + part % 10);
}

void AddWhole(std::string& out, std::int64_t number) {
  if (number < 0) {
    out += '-';
    AddNumber(out, 0 - static_cast<std::uint64_t>(number));
  } else {
    AddNumber(out, static_cast<std::uint64_t>(number));
  }
}

// A column's letters in a cell reference: A to Z, then AA.
std::string ColumnLetters(std::size_t column) {
  std::string letters;
  // There is no digit for zero here, hence the 1 taken off at each step. Column 27 starts with
  // rest 28: 27 % 26 gives B, rest becomes 1 and gives A, then 0 ends the loop with "AB".
  for (std::size_t rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return letters;
}

// A width in characters as spreadsheets store it: whole pixels of a 7-pixel digit, and 5 more.
std::string StoredWidth(std::size_t characters) {
  // Ten characters are 75 pixels; 75 * 256 / 7 rounded down is 2742, and 2742 / 256 gives
  // 10.7109375. Wider texts are cut to the widest column first.
  const std::size_t pixels = std::min(characters, kWidestColumn) * 7 + 5;
  const double stored = std::floor(static_cast<double>(pixels) * 256 / 7) / 256;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.16g", stored);
  return text.data();
}

}  // namespace

// Serves both AddCell, which throws on a problem, and WorkbookWriter::CellProblem, which reports
// it beforehand, so the two cannot disagree. A number in a column that is not an amount is
// accepted whatever its size.
std::optional<std::string> WorkbookCellProblem(const Column& column, std::string_view text,
                                               std::optional<std::int64_t> number) {
  // The limit itself is refused on both sides: 999,999,999,999,999 cents has 15 digits and passes,
  // one cent more has 16.
  if (number && column.kind == CellKind::Amount &&
      (*number >= kWorkbookCentsLimit || *number <= -kWorkbookCentsLimit)) {
    return Quoted(text) + " is too large for a workbook number: spreadsheets keep 15 digits";
  }
  if (!number && text.size() > kMostCellCharacters) {
    // Cells are measured in UTF-16 units, not bytes: a character of four UTF-8 bytes counts as
    // two. Control characters count at their escaped length, as they are written.
    const std::size_t length = HasControls(text, KeptControls::TabAndLineEnds)
                                   ? Utf16Length(EscapeControls(text, KeptControls::TabAndLineEnds))
                                   : Utf16Length(text);
    if (length > kMostCellCharacters) {
      return Quoted(text) + " is longer than a workbook cell holds (" +
             DecimalText(static_cast<std::int64_t>(kMostCellCharacters)) + " characters)";
    }
  }
  return std::nullopt;
}

// Keeps only a view of the columns, so the caller's array must outlive this object. The descriptor
// stays the file's own and is not closed here. Two rows a sheet is the least that leaves room for
// a row below the headings.
WorkbookFile::WorkbookFile(const ReplacedFile& file, std::span<const Column> columns,
                           std::size_t rowsPerSheet, std::string pageHeader)
    : name_(file.Name()),
      descriptor_(file.Descriptor()),
      columns_(columns),
      widths_(columns_.size(), 0),
      rowsPerSheet_(std::clamp<std::size_t>(rowsPerSheet, 2, kSheetRows)),
      pageHeader_(std::move(pageHeader)),
      deflater_(kDeflatingThreads, kCompression) {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    letters_.push_back(ColumnLetters(column));
    // The headings set the least widths; Widen only raises them.
    widths_[column] = DisplayWidth(columns_[column].heading);
  }
  // On the workbook's own file system: if it fills up, the workbook could not be written either.
  const std::string& folder = file.Folder();
  // Without a name, the file vanishes when its descriptor is closed, even if the process is
  // killed.
  scratch_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EISDIR is what a kernel that does not know O_TMPFILE answers, since it sees a directory opened
  // for writing.
  if (scratch_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // A file system without nameless files: a named one, its name gone at once.
    std::string named = folder + "/.xlsx-rows-XXXXXX";
    scratch_ = ::mkostemp(named.data(), O_CLOEXEC);
    if (scratch_ >= 0) ::unlink(named.c_str());
  }
  if (scratch_ < 0) Failed(errno);
  // A quarter more than the flushing size, because a row is added whole before the size is looked
  // at and so runs past it.
  xml_.reserve(kFlushBytes + kFlushBytes / 4);
  // A sheet is open from here on: AddRow takes sheets_.back() and FlushRows sheets_.size() - 1
  // without asking whether there is one.
  AddSheet();
}

WorkbookFile::~WorkbookFile() {
  if (scratch_ >= 0) ::close(scratch_);
}

void WorkbookFile::Failed(int error) const {
  // A write beyond the file size limit fails with EFBIG, which gets the message that names the
  // limit.
  if (error == EFBIG || FileSizeLimitReached()) LimitReached();
  throw OutputError("cannot write " + name_ + ": " + std::strerror(error));
}

void WorkbookFile::LimitReached() const {
  throw OutputError("cannot write " + name_ + ": the file size limit (ulimit -f) was reached");
}

void WorkbookFile::FlushRows() {
  if (xml_.empty()) return;
  // Queued before Add, which may call Store at once, and Store takes the front of this queue. Rows
  // belong to the last sheet at the time of the flush. Later rows are appended to xml_ again, so
  // Add has to leave it empty.
  deflating_.push_back(sheets_.size() - 1);
  deflater_.Add(xml_, [this](const DeflatedPiece& piece) { Store(piece); });
  xml_.reserve(kFlushBytes + kFlushBytes / 4);
}

// A piece deflated, the oldest of those being deflated: into the scratch file.
void WorkbookFile::Store(const DeflatedPiece& piece) {
  // Pieces come back in the order they were added, so the front of the queue is this piece's
  // sheet. With two pieces of the first sheet and one of the second, the queue reads 0, 0, 1.
  const std::size_t sheet = deflating_.front();
  deflating_.pop_front();
  // A write may take only part of the bytes or be interrupted by a signal, so it goes on from what
  // is done.
  for (std::size_t done = 0; done < piece.deflated.size();) {
    const ssize_t wrote =
        ::write(scratch_, piece.deflated.data() + done, piece.deflated.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) Failed(errno);
    done += static_cast<std::size_t>(wrote);
  }
  // scratchBytes_ is still the length before this piece, that is, where the piece starts.
  // WriteSheet reads it back from there.
  sheets_[sheet].pieces.push_back({scratchBytes_, piece.deflated.size(), piece.crc, piece.size});
  scratchBytes_ += piece.deflated.size();
  if (scratchBytes_ > kMostZipBytes) {  // told now, not once every row is in
    throw OutputError("cannot write " + name_ + ": the workbook would be larger than 4 GiB");
  }
}

void WorkbookFile::AddSheet() {
  // Before the new sheet is added: FlushRows credits the waiting rows to the last sheet, and the
  // old sheet's end would otherwise land in the new one.
  if (!sheets_.empty()) FlushRows();
  sheets_.push_back({{}, 1});
  // Must be 0 before the headings are added, since AddCell takes the row number of its references
  // from it.
  row_ = 0;
  xml_ += "<row r=\"1\">";
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    AddCell(column, columns_[column].heading, std::nullopt, kHeadingStyle);
  }
  xml_ += "</row>";
}

void WorkbookFile::KeepTogether(std::size_t rows) {
  // With 10 rows a sheet and 6 written below the headings, 3 more fit: a group of 3 stays, one of
  // 4 moves on. The subtraction cannot wrap, as AddRow keeps row_ below rowsPerSheet_. On a sheet
  // with only headings nothing is done, or a group too large for any sheet would leave an empty
  // one behind.
  if (row_ > 0 && rows > rowsPerSheet_ - 1 - row_) AddSheet();
}

void WorkbookFile::AddRow(RowView cells, bool total) {
  if (FileSizeLimitReached()) LimitReached();
  // The headings take a row too: at 3 rows a sheet, the third row added begins the second sheet.
  if (row_ + 1 >= rowsPerSheet_) AddSheet();
  ++row_;
  ++sheets_.back().rows;
  xml_ += "<row r=\"";
  // row_ counts from the headings at 0, while a sheet's rows count from 1, so the first row below
  // the headings is 2.
  AddNumber(xml_, row_ + 1);
  xml_ += "\">";
  // Cells beyond the columns are dropped, and columns without a cell stay blank. A total passes
  // the bold style, which AddCell exchanges for the bold amount style where needed.
  for (std::size_t column = 0; column < cells.size() && column < columns_.size(); ++column) {
    AddCell(column, cells.Text(column), cells.Number(column), total ? kHeadingStyle : "");
  }
  xml_ += "</row>";
  // Looked at only between rows, so each piece holds whole rows.
  if (xml_.size() >= kFlushBytes) FlushRows();
}

// May come at any time before Close, after the rows too, since the widths are first written there.
// Widths beyond the columns are ignored.
void WorkbookFile::Widen(std::span<const std::size_t> widths) {
  for (std::size_t i = 0; i < widths.size() && i < widths_.size(); ++i) {
    widths_[i] = std::max(widths_[i], widths[i]);
  }
}

void WorkbookFile::AddText(std::string_view text) {
  // Quotes stay as they are because the text goes between tags and not into an attribute. A text
  // "_x0041_" is written as "_x005F_x0041_", which reads back as the seven characters it was.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        xml_ += "&amp;";
        break;
      case '<':
        xml_ += "&lt;";
        break;
      case '>':
        xml_ += "&gt;";
        break;
      case '\r':
        xml_ += "&#13;";  // as a character, or a reader takes it for a line end
        break;
      case '_':
        // Readers decode _xHHHH_ into the character it stands for: the text's own is escaped.
        xml_ += StartsOoxmlEscape(text.substr(i)) ? "_x005F_" : "_";
        break;
      default:
        xml_ += c;
    }
  }
}

void WorkbookFile::AddCell(std::size_t column, std::string_view text,
                           std::optional<std::int64_t> number, std::string_view style) {
  // Decided by the text alone: a cell with a number but an empty text is left out as well.
  if (text.empty()) return;
  // Checked before anything of the cell is added to xml_. Headings pass through here too, as
  // texts.
  if (const auto problem = WorkbookCellProblem(columns_[column], text, number)) {
    throw OutputError("cannot write " + name_ + ": " + std::string(columns_[column].heading) +
                      ": " + *problem);
  }
  // The third column with row_ at 4 gives the reference "C5".
  xml_ += "<c r=\"";
  xml_ += letters_[column];
  AddNumber(xml_, row_ + 1);
  xml_ += '"';
  if (!number) {
    // XML carries no NUL and few other control characters.
    std::string_view shown = text;
    if (HasControls(text, KeptControls::TabAndLineEnds)) {
      // Held in a member, because `shown` only refers to it and must stay valid until AddText is
      // done; its storage also serves the next such cell.
      cellText_ = EscapeControls(text, KeptControls::TabAndLineEnds);
      shown = cellText_;
    }
    xml_ += style;
    // Spreadsheets may drop blanks at the ends of a text unless xml:space says to keep them. front
    // and back are allowed here because empty texts returned above.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // The text stands in the cell itself and not in a table of shared strings, so rows can be
    // written out without collecting their texts.
    xml_ += blank(shown.front()) || blank(shown.back())
                ? R"( t="inlineStr"><is><t xml:space="preserve">)"
                : " t=\"inlineStr\"><is><t>";
    AddText(shown);
    xml_ += "</t></is></c>";
  } else if (columns_[column].kind == CellKind::Amount) {
    // A style given here means bold. It is replaced, not added to, as a cell can carry only one
    // style attribute.
    xml_ += style.empty() ? kAmountStyle : kTotalAmountStyle;
    xml_ += "><v>";
    AddAmount(xml_, *number);
    xml_ += "</v></c>";
  } else {
    xml_ += style;
    xml_ += "><v>";
    AddWhole(xml_, *number);
    xml_ += "</v></c>";
  }
}

void WorkbookFile::WriteSheet(ZipOutput& zip, std::size_t index) const {
  // Called from Close once all pieces are stored: the head needs the final row count and widths,
  // which stand before the rows in a sheet. The rows then follow as they were deflated, without
  // being compressed again.
  const Sheet& sheet = sheets_[index];
  std::string head(kXmlDeclaration);
  head += "<worksheet ";
  head += kMainNamespace;
  // Printed one page wide, however many pages long.
  head +=
      R"(><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><dimension ref="A1:)" + letters_.back();
  // Three columns and 100 rows, headings included, give "A1:C100". letters_.back() needs at least
  // one column.
  AddNumber(head, sheet.rows);
  head += "\"/><sheetViews><sheetView ";
  if (index == 0) head += "tabSelected=\"1\" ";
  head +=
      "workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
      "state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
      "<sheetFormatPr defaultRowHeight=\"15\"/><cols>";
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const std::string number = DecimalText(static_cast<std::int64_t>(column + 1));
    const std::size_t most = columns_[column].mostWidth;
    // A mostWidth of 0 means no bound. Otherwise a wider text does not stretch the column beyond
    // it.
    const std::size_t width = most != 0 ? std::min(widths_[column], most) : widths_[column];
    // A little room beyond the widest text, as a spreadsheet's own fitting leaves.
    head += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"" + StoredWidth(width + 2) +
            R"(" customWidth="1"/>)";
  }
  head += "</cols><sheetData>";
  // The same path is named in the content types and relationships that Close writes, so all three
  // must change together.
  zip.BeginEntry("xl/worksheets/sheet" + DecimalText(static_cast<std::int64_t>(index + 1)) + ".xml",
                 kCompression);
  zip.Write(head);
  std::string deflated;
  for (const Piece& piece : sheet.pieces) {
    deflated.resize(piece.bytes);
    for (std::size_t done = 0; done < piece.bytes;) {
      // Each read names its own place in the scratch file and may return less than asked, so it is
      // repeated until the piece is whole.
      const ssize_t got = ::pread(scratch_, deflated.data() + done, piece.bytes - done,
                                  static_cast<off_t>(piece.start + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Failed(errno);
      // The end of the file came before the piece's end; without this the loop would never finish.
      if (got == 0) throw OutputError("cannot write " + name_ + ": its rows were cut short");
      done += static_cast<std::size_t>(got);
    }
    zip.WriteDeflated(deflated, piece.crc, piece.size);
  }
  // In the foot, &C centres the text, &P is the page's number and &N the number of pages.
  zip.Write(
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
      "header=\"0.3\" footer=\"0.3\"/>"
      "<pageSetup orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"
      "<headerFooter>" +
      HeaderXml() +
      "<oddFooter>&amp;CPage &amp;P of &amp;N</oddFooter></headerFooter></worksheet>");
  zip.EndEntry();
}

std::string WorkbookFile::HeaderXml() const {
  if (pageHeader_.empty()) return {};
  // A header's text is at most 255 characters, its codes among them; "&" begins a code.
  constexpr std::size_t kMostHeaderText = 200;
  // Escaped twice, in this order: first for the header's own codes, where "&&" is a plain "&",
  // then for XML. "A&B" becomes "&CA&&B" and then "&amp;CA&amp;&amp;B".
  std::string text = "&C";
  for (const char c : pageHeader_.substr(0, kMostHeaderText)) {
    if (c == '&') text += '&';
    // XML refuses most control characters, and a line end has no place in this one line, so all of
    // them become spaces.
    text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  std::string xml = "<oddHeader>";
  for (const char c : text) {
    switch (c) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      default:
        xml += c;
    }
  }
  return xml + "</oddHeader>";
}

void WorkbookFile::Close() {
  // The last rows are still in xml_, and earlier pieces may still be being deflated. Only after
  // both calls are the pieces of all sheets in the scratch file, with their places known.
  FlushRows();
  deflater_.Finish([this](const DeflatedPiece& piece) { Store(piece); });
  ZipOutput zip(descriptor_, name_);
  const auto part = [&](std::string_view path, const std::string& text) {
    zip.BeginEntry(path, kCompression);
    zip.Write(kXmlDeclaration);
    zip.Write(text);
    zip.EndEntry();
  };
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/"
      ">";
  std::string sheets;
  std::string links;
  std::string printTitles;  // each sheet's heading row, repeated on every printed page
  for (std::size_t index = 0; index < sheets_.size(); ++index) {
    // One number ties a sheet together: the second has sheetId 2, rId2, sheet2.xml and the name
    // "Schedule 2".
    const std::string number = DecimalText(static_cast<std::int64_t>(index + 1));
    types += "<Override PartName=\"/xl/worksheets/sheet" + number +
             ".xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    // The first sheet keeps the name workbooks have always had.
    const std::string sheetName = index == 0 ? "Sheet1" : "Schedule " + number;
    sheets +=
        "<sheet name=\"" + sheetName + "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
    // localSheetId counts sheets from 0, unlike sheetId. The name is quoted in the reference
    // because "Schedule 2" has a space in it.
    printTitles += R"(<definedName name="_xlnm.Print_Titles" localSheetId=")" +
                   DecimalText(static_cast<std::int64_t>(index)) + "\">'" + sheetName +
                   "'!$1:$1</definedName>";
    links += "<Relationship Id=\"rId" + number + "\" Type=\"" + std::string(kRelationships) +
             "worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
  }
  types += "</Types>";
  part("[Content_Types].xml", types);
  part("_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           std::string(kRelationships) +
           "officeDocument\" Target=\"xl/workbook.xml\"/>"
           "</Relationships>");
  part("xl/workbook.xml", "<workbook " + std::string(kMainNamespace) +
                              "><bookViews><workbookView/></bookViews><sheets>" + sheets +
                              "</sheets><definedNames>" + printTitles +
                              "</definedNames><calcPr fullCalcOnLoad=\"1\"/></workbook>");
  // The sheets take rId1 up to their count, so the styles get the next number: rId3 with two
  // sheets.
  const std::string styles = DecimalText(static_cast<std::int64_t>(sheets_.size() + 1));
  part("xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           links + "<Relationship Id=\"rId" + styles + "\" Type=\"" + std::string(kRelationships) +
           R"(styles" Target="styles.xml"/></Relationships>)");
  part("xl/styles.xml", std::string(kStyles));
  for (std::size_t index = 0; index < sheets_.size(); ++index) WriteSheet(zip, index);
  zip.Close();
  // Asked once more, as the zip is written after the last row was checked.
  if (FileSizeLimitReached()) LimitReached();
}

}  // namespace depreciation
