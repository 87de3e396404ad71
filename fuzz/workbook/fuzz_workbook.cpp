// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook reader on any bytes, with one parser and with three, in one chunk and in many,
// which must read alike. The
// input's first byte chooses how the rest becomes a workbook: read as a zip archive as it is, or
// cut at each "\n--\n" into the parts of an xlsx workbook (sheet, shared strings, styles, workbook)
// or an OpenDocument spreadsheet's content, stored in an archive made here, so that the XML is
// reached past the archive's checksums. Whatever the bytes, the reader gives rows that keep its
// promises or refuses with a message.
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "io/io_errors.h"
#include "sheets/cell_values.h"
#include "sheets/workbook_limits.h"
#include "sheets/workbook_reader.h"

namespace {

using namespace depreciation;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds the archive in memory and returns its bytes. libzip writes the whole archive only in
// zip_close, which also drops the archive's reference to the buffer; the extra reference taken by
// zip_source_keep keeps the buffer alive to be read back afterwards, and zip_source_free gives it
// up at the end.
std::string StoredZip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  Check(archive != nullptr, "archive made", "");
  for (const auto& [name, bytes] : entries) {
    // The last argument, 0, leaves the bytes in the caller's ownership: libzip neither copies nor
    // frees them, and reads them in zip_close, so `entries` must stay unchanged until then.
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), entry, 0);
    Check(index >= 0, "entry added", name);
    // Stored entries keep the XML uncompressed, so the bytes the fuzzer mutates stand in the
    // archive as they are.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  Check(zip_close(archive) == 0, "archive closed", "");
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  // The position after seeking to the end is the archive's size; the source is then rewound, or
  // the read would start at the end and give nothing.
  std::string bytes(static_cast<std::size_t>(zip_source_tell(buffer)), '\0');
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// Gives exactly `count` parts. At most count - 1 cuts are made, so a later separator stays inside
// the last part, and missing parts are empty: "a\n--\nb" with a count of 4 gives "a", "b", "" and
// "".
std::vector<std::string> Parts(std::string_view text, std::size_t count) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    const std::size_t cut = text.find("\n--\n");
    if (cut == std::string_view::npos) break;
    parts.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut + 4);
  }
  parts.emplace_back(text);
  parts.resize(count);
  return parts;
}

const std::string kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The two relationship entries are fixed, so that the reader can find its way from the package to
// the sheet, strings and styles whatever the input holds. Only the other four entries come from
// the input, and an empty fourth part is replaced by a minimal workbook with one sheet, tied to
// sheet1.xml through rId1.
Entries XlsxEntries(std::string_view text) {
  const std::vector<std::string> parts = Parts(text, 4);
  const std::string relationship = "<Relationship Id=\"";
  return {
      {"_rels/.rels", "<Relationships>" + relationship + "r\" Type=\"" + kRelationships +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships>" + relationship + "rId1\" Type=\"" + kRelationships +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>" + relationship + "rId2\" Type=\"" +
           kRelationships + "/sharedStrings\" Target=\"sharedStrings.xml\"/>" + relationship +
           "rId3\" Type=\"" + kRelationships + "/styles\" Target=\"styles.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", parts[0]},
      {"xl/sharedStrings.xml", parts[1]},
      {"xl/styles.xml", parts[2]},
      {"xl/workbook.xml", parts[3].empty() ? "<workbook xmlns:r=\"" + kRelationships +
                                                 "\"><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                                                 "</sheets></workbook>"
                                           : parts[3]},
  };
}

// Tests the shape only, not the calendar: 99/99/9999 passes. The length is tested first, which
// keeps the fixed indexes within the text.
bool IsDayFirstDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  constexpr std::array<std::size_t, 8> kDigits{0, 1, 3, 4, 6, 7, 8, 9};
  return std::all_of(kDigits.begin(), kDigits.end(),
                     [text](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; });
}

// What a reading gives: its rows, and its refusal (empty when none).
struct Reading {
  // Declared before the records, so that it is destroyed after them.
  std::unique_ptr<WorkbookReader> reader;  // the shared strings the records name live in it
  std::vector<SheetRecord> records;
  std::string refusal;
};

// Turns each of the three expected failures into text, prefixed with its kind, so that two
// readings can be compared by kind and message alike. Rows read before a failure stay in the
// result, and are compared and checked too. An exception of another type is not caught here and
// ends the fuzz run as a finding.
Reading Read(const std::string& archive, unsigned parsers,
             std::size_t chunkBytes = WorkbookLimits{}.sheetChunkBytes) {
  Reading reading;
  try {
    WorkbookLimits limits;
    limits.sheetChunkBytes = chunkBytes;
    reading.reader = WorkbookReader::OpenBytes(archive, "book", parsers, limits);
    SheetRecord record;
    while (reading.reader->Next(record)) reading.records.push_back(record);
  } catch (const UsageError& error) {
    reading.refusal = std::string("usage: ") + error.what();
    Check(std::string_view(error.what()).starts_with("cannot read book"), "names the workbook",
          error.what());
  } catch (const InputError& error) {
    reading.refusal = std::string("input: ") + error.what();
    Check(std::string_view(error.what()).starts_with("cannot read book"), "names the workbook",
          error.what());
  } catch (const ResourceError& error) {
    reading.refusal = std::string("resource: ") + error.what();
    Check(std::string_view(error.what()).starts_with("cannot read book"), "names the workbook",
          error.what());
  }
  return reading;
}

// The row counts are compared before the loop, which indexes both readings by the size of the
// first.
void CheckSameReading(const Reading& one, const Reading& several) {
  Check(one.refusal == several.refusal, "the same refusal with three parsers",
        one.refusal + " | " + several.refusal);
  Check(one.records.size() == several.records.size(), "the same rows with three parsers",
        std::to_string(one.records.size()) + " | " + std::to_string(several.records.size()));
  for (std::size_t i = 0; i < one.records.size(); ++i) {
    const SheetRecord& a = one.records[i];
    const SheetRecord& b = several.records[i];
    // The cell counts are part of this first test because the loop below runs only while `same`
    // holds, and so never indexes past the shorter row.
    bool same = a.row == b.row && a.fault == b.fault && a.cells.size() == b.cells.size();
    for (std::size_t k = 0; same && k < a.cells.size(); ++k) {
      same = a.cells[k].kind == b.cells[k].kind && a.cells[k].text == b.cells[k].text;
    }
    Check(same, "the same row with three parsers", std::to_string(a.row));
  }
}

// The first record sets the width that the later ones must have; an empty list passes, as a
// reading refused at once gives no rows.
void CheckRecords(const std::vector<SheetRecord>& records) {
  std::size_t width = 0;
  bool first = true;
  for (const SheetRecord& record : records) {
    Check(record.row >= 1 && record.row <= kMostSheetRows, "a sheet's row",
          std::to_string(record.row));
    if (first) {
      width = record.cells.size();
      Check(width <= static_cast<std::size_t>(kMostSheetColumns), "a sheet's columns",
            std::to_string(width));
      first = false;
    } else {
      Check(record.cells.size() == width, "as wide as the headings",
            std::to_string(record.cells.size()));
    }
    // Counted anew for each row, in bytes rather than characters, over all its cells whatever
    // their kind.
    std::size_t text = 0;
    for (const SheetCell& cell : record.cells) {
      text += cell.text.size();
      const std::string_view shown = cell.text;
      if (cell.kind == SheetCellKind::Date) {
        Check(IsDayFirstDate(shown), "a date as dd/mm/yyyy", cell.text.Copy());
      }
      if (cell.kind == SheetCellKind::Number) {
        Check(shown.find_first_of("eE") == std::string_view::npos && ReadCellNumber(shown),
              "a number as a plain decimal", cell.text.Copy());
      }
    }
    Check(text <= kMostRowTextBytes, "a row's text within its limit", std::to_string(text));
  }
}

}  // namespace

// Reads the same archive up to four times: whole, in small chunks with one parser, in small chunks
// with three, each compared with a reading already made.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no first byte to choose by. Returning -1 tells libFuzzer to keep the input
  // out of its corpus.
  if (size == 0 || size > 65536) return -1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string archive;
  // The remainder gives every first byte a meaning: '0' (48) leaves 0 and takes the rest as an
  // archive, 'a' (97) leaves 1 and makes an xlsx workbook, 'b' (98) leaves 2 and makes an
  // OpenDocument one.
  switch (data[0] % 3) {
    case 0:
      archive = std::string(rest);
      break;
    case 1:
      archive = StoredZip(XlsxEntries(rest));
      break;
    default:
      // The mimetype entry comes first and uncompressed, as OpenDocument packages have it.
      archive = StoredZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                           {"content.xml", std::string(rest)}});
      break;
  }
  const Reading one = Read(archive, 1);
  CheckRecords(one.records);
  // Cut into small chunks, the sheet reads alike with one parser and with three, and as it does
  // in one chunk unless the cuts meet row numbers the scan cannot follow.
  constexpr std::size_t kSmallChunkBytes = 256;
  const Reading cut = Read(archive, 1, kSmallChunkBytes);
  CheckSameReading(cut, Read(archive, 3, kSmallChunkBytes));
  // A reading without a refusal has an empty text, where nothing is found, so it is compared as
  // well.
  if (cut.refusal.find("cannot follow") == std::string::npos) CheckSameReading(one, cut);
  return 0;
}
