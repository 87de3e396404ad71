// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ods_sheet_reader.h"

#include "io/byte_source.h"
#include "io/io_errors.h"
#include "sheets/ods_rows.h"
#include "sheets/workbook_limits.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

constexpr std::string_view kMimeTypeEntry = "mimetype";
constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";

}  // namespace

bool IsOpenDocumentSpreadsheet(const ZipArchive& archive) {
  const std::string entry(kMimeTypeEntry);
  if (!archive.Has(entry)) return false;
  const auto source = archive.Open(entry, kMebibyte);
  // One byte longer than the type looked for, so an entry that merely begins with it fills the
  // extra byte and compares unequal.
  std::string type(kSpreadsheetType.size() + 1, '\0');
  std::size_t got = 0;
  // A read may give less than was asked for; only 0 means the end.
  while (got < type.size()) {
    const std::size_t read = source->Read(type.data() + got, type.size() - got);
    if (read == 0) break;
    got += read;
  }
  type.resize(got);
  if (type != kSpreadsheetType) return false;
  source->ReadToEnd();
  return true;
}

OdsSheetReader::OdsSheetReader(const ZipArchive& archive, unsigned parsers,
                               const WorkbookLimits& limits)
    : where_("cannot read " + archive.Name() + ": " + std::string(kContentEntry)), layout_(where_) {
  source_ = archive.Open(std::string(kContentEntry), limits.sheetBytes);
  chunker_ = std::make_unique<SheetChunker>(*source_, where_, layout_, limits.sheetChunkBytes);
  // Has to come before layout_.Before(), which gives the elements open where the rows begin.
  chunker_->Begin();
  // The table's name, from its start tag inside the elements around it.
  const std::string around = layout_.Before();
  // The opening tags and their end tags make a small document without rows. OdsRows reads the name
  // from it as it would from a chunk, and the queue `none` is thrown away.
  if (!around.empty()) {
    const std::string table = around + layout_.After();
    TextByteSource bytes(table);
    RowQueue none;
    OdsRows rows(archive.Name(), none, {});
    XmlStream stream(bytes, where_, rows, XmlNames::AsWritten);
    while (stream.Parse()) {
    }
    sheetName_ = rows.SheetName();
  }
  std::string place = archive.Name() + ":" + sheetName_;
  // Holds its own copy of place, since place itself is moved away below and the parser threads
  // call this later.
  auto makeRows = [place](RowQueue& ready, long rowBefore,
                          std::optional<std::size_t> width) -> std::unique_ptr<ChunkRows> {
    return std::make_unique<OdsRows>(place, ready, OdsRows::Start{rowBefore, width});
  };
  rows_ = std::make_unique<ParallelSheetRows>(*chunker_, makeRows, std::move(place), where_,
                                              parsers, limits.sheetChunkBytes);
}

bool OdsSheetReader::Next(SheetRecord& record) {
  if (rows_->Next(record)) return true;
  // The rows have ended, and with them the cutting thread's reading of the content.
  source_->ReadToEnd();
  return false;
}

}  // namespace depreciation
