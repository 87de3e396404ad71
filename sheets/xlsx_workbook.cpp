// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/xlsx_workbook.h"

#include <charconv>
#include <map>
#include <new>
#include <optional>

#include "io/io_errors.h"
#include "schedule/errors.h"
#include "sheets/workbook_limits.h"
#include "text/ooxml_text.h"
#include "text/size_text.h"
#include "xml/xml_stream.h"

namespace depreciation {
namespace {

// Gathers from an xlsx package what has to be known before its worksheet's rows are read.
// ReadParts follows the package's relationships to the workbook part, and that part's own
// relationships to the worksheet, the styles and the shared strings. The parts it parses are
// streamed through handlers that keep only the values wanted and count them against the limits as
// they come. The shared strings are parsed twice, first to measure them and then to fill the
// table; the worksheet is only located.
constexpr std::string_view kPackageRelationships = "_rels/.rels";

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// Null stands for an attribute that is absent and gives none, so callers can pass a lookup's
// result straight in. The whole text must be the number: "14" gives 14, while "", "14a", " 14",
// "-3" and a value too large for long give none.
std::optional<long> WholeNumber(const XML_Char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view digits(text);
  long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      number < 0) {
    return std::nullopt;
  }
  return number;
}

// An attribute in a namespace by its local name, whatever its prefix (r:id is in the
// relationships namespace, whose URI differs between the transitional and strict forms).
const XML_Char* FindNamespacedAttribute(const XML_Char** attributes, std::string_view local) {
  // The array alternates names and values and ends with a null name, hence the steps of two.
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const std::string_view name(*attribute);
    // Only a qualified name has a separator, so a plain `id` on the same element is passed over
    // and r:id is found.
    if (name.find_first_of(" :") != std::string_view::npos && LocalName(name) == local) {
      return attribute[1];
    }
  }
  return nullptr;
}

std::string Where(const ZipArchive& archive, std::string_view entry) {
  return "cannot read " + archive.Name() + ": " + std::string(entry);
}

// The part read to its end (its CRC-32 checked), at most `mostBytes` of it expanded.
void ParseWholePart(const ZipArchive& archive, const std::string& entry, XmlHandler& handler,
                    std::uint64_t mostBytes, const XmlLimits& limits) {
  // Handlers grow strings, vectors and maps while parsing, so memory can run out anywhere in here;
  // the catch turns that into an error that names the part.
  try {
    const auto source = archive.Open(entry, mostBytes);
    XmlStream stream(*source, Where(archive, entry), handler, XmlNames::AsWritten, 1, limits);
    while (stream.Parse()) {
    }
    source->ReadToEnd();
  } catch (const std::bad_alloc&) {
    throw ResourceError(Where(archive, entry) + ": out of memory");
  }
}

// InputError naming the part when it holds more than `most` of what it counts.
void CountHeld(std::uint64_t& held, std::uint64_t most, const std::string& where,
               std::string_view what) {
  // Counted before the caller stores the item: with a limit of 3 the third passes, and the fourth
  // throws without being held.
  if (++held > most) {
    throw InputError(where + ": more than " + std::to_string(most) + " " + std::string(what) +
                     ", the most this program reads of a workbook");
  }
}

// "xl/worksheets/sheet1.xml" for target "worksheets/sheet1.xml" of part "xl/workbook.xml".
std::string ResolvePartName(std::string_view sourcePart, std::string_view target) {
  // The segments are views into the two arguments; nothing is copied until the name is joined at
  // the end.
  std::vector<std::string_view> segments;
  if (!target.starts_with('/')) {
    // The folder keeps its final slash, so the loop below always finds one: "xl/workbook.xml"
    // gives "xl/". A part without a slash gives an empty folder, since npos + 1 is 0.
    std::string_view folder = sourcePart.substr(0, sourcePart.rfind('/') + 1);
    while (!folder.empty()) {
      const std::size_t slash = folder.find('/');
      segments.push_back(folder.substr(0, slash));
      folder.remove_prefix(slash + 1);
    }
  }
  while (!target.empty()) {
    const std::size_t slash = target.find('/');
    const std::string_view segment = target.substr(0, slash);
    target.remove_prefix(slash == std::string_view::npos ? target.size() : slash + 1);
    if (segment == "..") {
      // A ".." with no folder left to leave is ignored, so a name cannot climb above the package's
      // root. From "xl/workbook.xml", both "../styles.xml" and "../../styles.xml" give
      // "styles.xml".
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      // Dropping empty segments also disposes of the leading slash of an absolute target:
      // "/xl/styles.xml" gives "xl/styles.xml", in the form of the archive's entry names.
      segments.push_back(segment);
    }
  }
  std::string name;
  for (const std::string_view segment : segments) {
    if (!name.empty()) name += '/';
    name += segment;
  }
  return name;
}

// The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels", and "workbook.xml" at the root has "_rels/workbook.xml.rels".
std::string RelationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

// Read through structured bindings, which cppcheck does not follow.
struct Relationship {
  // cppcheck-suppress unusedStructMember
  std::string type;
  // cppcheck-suppress unusedStructMember
  std::string target;
};

// Collects a part's relationships by their Id, which is how the workbook's sheets refer to them.
// Elements lacking an Id, Type or Target are passed over.
class RelationshipsHandler final : public XmlHandler {
 public:
  RelationshipsHandler(std::uint64_t most, std::string where)
      : most_(most), where_(std::move(where)) {}
  void StartElement(std::string_view name, const XML_Char** attributes) override {
    if (LocalName(name) != "Relationship") return;
    const XML_Char* id = FindAttribute(attributes, "Id");
    const XML_Char* type = FindAttribute(attributes, "Type");
    const XML_Char* target = FindAttribute(attributes, "Target");
    const XML_Char* mode = FindAttribute(attributes, "TargetMode");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    // An external target is an address outside the package, which must not be resolved as the name
    // of a part.
    if (mode != nullptr && std::string_view(mode) == "External") return;
    CountHeld(held_, most_, where_, "relationships");
    // emplace keeps the first of several relationships with the same Id, though each has been
    // counted against the limit.
    relationships.emplace(id, Relationship{type, target});
  }
  void EndElement(std::string_view /*name*/) override {}
  void Text(std::string_view /*text*/) override {}

  std::map<std::string, Relationship, std::less<>> relationships;

 private:
  std::uint64_t most_;
  std::string where_;
  std::uint64_t held_ = 0;
};

// A part that is absent gives an empty map rather than an error; ReadParts then reports the main
// document or worksheet it cannot find.
std::map<std::string, Relationship, std::less<>> ReadRelationships(const ZipArchive& archive,
                                                                   const std::string& part,
                                                                   const WorkbookLimits& limits) {
  RelationshipsHandler handler(limits.relationships, Where(archive, part));
  if (archive.Has(part)) ParseWholePart(archive, part, handler, limits.partBytes, limits.xml);
  return std::move(handler.relationships);
}

class WorkbookHandler final : public XmlHandler {
 public:
  WorkbookHandler(std::uint64_t most, std::string where) : most_(most), where_(std::move(where)) {}
  void StartElement(std::string_view name, const XML_Char** attributes) override {
    const std::string_view local = LocalName(name);
    // The first element is the root, and it alone decides whether this is a workbook; a `workbook`
    // element further in does not count.
    if (!rootSeen) {
      rootSeen = true;
      isWorkbook = local == "workbook";
    }
    if (local == "workbookPr") {
      const XML_Char* date1904 = FindAttribute(attributes, "date1904");
      if (date1904 != nullptr) {
        const std::string_view value(date1904);
        // Any value other than these two, like a missing attribute, leaves the dates counted from
        // 1900.
        from1904 = value == "1" || value == "true";
      }
    } else if (local == "sheet") {
      const XML_Char* sheetName = FindAttribute(attributes, "name");
      const XML_Char* id = FindNamespacedAttribute(attributes, "id");
      if (sheetName != nullptr && id != nullptr) {
        CountHeld(held_, most_, where_, "sheets");
        // Kept in document order, which ReadParts relies on to choose the first worksheet.
        sheets.push_back({sheetName, id});
      }
    }
  }
  void EndElement(std::string_view /*name*/) override {}
  void Text(std::string_view /*text*/) override {}

  struct Sheet {
    std::string name;
    std::string relationship;
  };
  bool rootSeen = false;
  bool isWorkbook = false;
  bool from1904 = false;
  std::vector<Sheet> sheets;

 private:
  std::uint64_t most_;
  std::string where_;
  std::uint64_t held_ = 0;
};

// Collects custom number formats and the format of each cell style separately, and joins them in
// DateStyles once the whole part has been read, so the order of the two in the XML does not
// matter.
class StylesHandler final : public XmlHandler {
 public:
  StylesHandler(const WorkbookLimits& limits, std::string where)
      : limits_(limits), where_(std::move(where)) {}
  void StartElement(std::string_view name, const XML_Char** attributes) override {
    const std::string_view local = LocalName(name);
    if (local == "numFmt") {
      const auto id = WholeNumber(FindAttribute(attributes, "numFmtId"));
      const XML_Char* code = FindAttribute(attributes, "formatCode");
      if (id && code != nullptr) {
        CountHeld(numberFormats_, limits_.numberFormats, where_, "number formats");
        // A repeated id takes the meaning of its last format code.
        dateCodes[*id] = IsDateFormatCode(code);
      }
    } else if (local == "cellXfs") {
      // `xf` elements also occur in cellStyleXfs, but a cell's style index counts only those in
      // cellXfs, so the flag keeps the others out.
      inCellFormats = true;
    } else if (local == "xf" && inCellFormats) {
      CountHeld(cellFormats_, limits_.cellFormats, where_, "cell formats");
      // An `xf` without a usable numFmtId still gets an entry, as format 0; skipping it would
      // shift the index of each style after it.
      formatIds.push_back(WholeNumber(FindAttribute(attributes, "numFmtId")).value_or(0));
    }
  }
  void EndElement(std::string_view name) override {
    if (LocalName(name) == "cellXfs") inCellFormats = false;
  }
  void Text(std::string_view /*text*/) override {}

  std::vector<bool> DateStyles() const {
    std::vector<bool> dates;
    dates.reserve(formatIds.size());
    for (const long id : formatIds) {
      const auto custom = dateCodes.find(id);
      // A custom code wins over the built-in meaning of the same id.
      dates.push_back(custom != dateCodes.end() ? custom->second : IsBuiltInDateFormat(id));
    }
    return dates;
  }

  bool inCellFormats = false;
  std::map<long, bool> dateCodes;  // custom formats by id: whether each shows a date
  std::vector<long> formatIds;     // each cell style's number format

 private:
  const WorkbookLimits& limits_;
  std::string where_;
  std::uint64_t numberFormats_ = 0;
  std::uint64_t cellFormats_ = 0;
};

// Reads the table's strings: the text of each <si>, its rich-text runs joined, its phonetic
// guides left out, its escapes decoded as it comes (so that no string is held longer than the
// table may hold). With no table to fill, counts them and their bytes, holding none.
class SharedStringsHandler final : public XmlHandler {
 public:
  SharedStringsHandler(SharedStrings* table, std::uint64_t mostBytes, std::string where)
      : table_(table), mostBytes_(mostBytes), where_(std::move(where)) {}

  void StartElement(std::string_view name, const XML_Char** /*attributes*/) override {
    const std::string_view local = LocalName(name);
    if (local == "si") {
      pending_.clear();
      decoded_.clear();
      decodedBytes_ = 0;
    } else if (local == "rPh") {
      // Text inside a phonetic guide sits in a `t` of its own, so while this count is above zero a
      // `t` does not turn on inText_.
      ++phonetic_;
    } else if (local == "t" && phonetic_ == 0) {
      inText_ = true;
    }
  }
  void EndElement(std::string_view name) override {
    const std::string_view local = LocalName(name);
    if (local == "t") {
      inText_ = false;
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "si") {
      // The string is complete, so nothing need be held back and the rest is decoded.
      Decode(pending_.size());
      ++count;
      textBytes += decodedBytes_;
      // Add is reached only when the count and bytes are within the limit and there is a table to
      // fill.
      if (SharedStrings::HeldBytes(count, textBytes) > mostBytes_ ||
          (table_ != nullptr && !table_->Add(decoded_))) {
        TooMuch();
      }
    }
  }
  void Text(std::string_view text) override {
    if (!inText_) return;
    pending_ += text;
    // Once 65536 bytes are waiting, the first 65530 are offered for decoding and the last 6 stay
    // for the next piece.
    if (pending_.size() >= kDecodeBytes) Decode(pending_.size() - kHeldBack);
  }

  std::uint64_t count = 0;
  std::uint64_t textBytes = 0;

 private:
  // Decoded a piece at a time; the last bytes wait, as they may begin an escape.
  static constexpr std::size_t kDecodeBytes = 1 << 16;
  // An escape such as _x000D_ is seven bytes long, so an unfinished one has at most six.
  static constexpr std::size_t kHeldBack = 6;

  // Decodes pending_ up to `until` and drops the bytes that the decoder reports as taken.
  void Decode(std::size_t until) {
    const std::size_t before = decoded_.size();
    pending_.erase(0, AppendDecodedOoxml(pending_, until, decoded_));
    // Kept apart from decoded_.size(), because the counting pass empties decoded_ after each
    // piece.
    decodedBytes_ += decoded_.size() - before;
    if (table_ == nullptr) decoded_.clear();
    // The string in progress is counted as one more, so an overlong string is refused while it is
    // still arriving.
    if (SharedStrings::HeldBytes(count + 1, textBytes + decodedBytes_) > mostBytes_) TooMuch();
  }
  [[noreturn]] void TooMuch() const {
    throw InputError(where_ + ": the shared-string table holds more than " + SizeText(mostBytes_) +
                     " of text, the most this program holds");
  }

  // Null in the counting pass; otherwise the caller's table, not owned.
  SharedStrings* table_;
  std::uint64_t mostBytes_;
  std::string where_;
  std::string pending_;  // text not yet decoded
  std::string decoded_;
  std::uint64_t decodedBytes_ = 0;
  int phonetic_ = 0;
  bool inText_ = false;
};

// Matches the end of the type, since the URI before it differs between the transitional and strict
// forms. The map is ordered by Id, so among several matches the least Id as text wins: "rId10"
// comes before "rId2".
std::optional<std::string> TargetOfType(
    const std::map<std::string, Relationship, std::less<>>& relationships, std::string_view part,
    std::string_view typeEnd) {
  for (const auto& [id, relationship] : relationships) {
    if (EndsWith(relationship.type, typeEnd)) return ResolvePartName(part, relationship.target);
  }
  return std::nullopt;
}

XlsxWorkbook ReadParts(const ZipArchive& archive, const WorkbookLimits& limits) {
  const auto package = ReadRelationships(archive, std::string(kPackageRelationships), limits);
  // The empty source part makes the package's targets resolve from the root.
  const auto workbookPart = TargetOfType(package, "", "/officeDocument");
  const std::string where = "cannot read " + archive.Name() + ": ";
  if (!workbookPart || !archive.Has(*workbookPart)) {
    throw InputError(where + "an Office Open XML package without its main document");
  }
  WorkbookHandler workbookHandler(limits.sheets, where + *workbookPart);
  ParseWholePart(archive, *workbookPart, workbookHandler, limits.partBytes, limits.xml);
  if (!workbookHandler.isWorkbook) {
    throw InputError(where + "an Office Open XML document that is not a workbook");
  }
  const auto relationships = ReadRelationships(archive, RelationshipsPartOf(*workbookPart), limits);

  XlsxWorkbook workbook;
  workbook.dateSystem = workbookHandler.from1904 ? DateSystem::From1904 : DateSystem::From1900;
  for (const auto& sheet : workbookHandler.sheets) {
    const auto found = relationships.find(sheet.relationship);
    // Sheets whose relationship is missing or of another type, such as chart sheets, are passed
    // over, so the first worksheet need not be the first sheet.
    if (found == relationships.end() || !EndsWith(found->second.type, "/worksheet")) continue;
    workbook.sheetName = sheet.name;
    workbook.sheetPath = ResolvePartName(*workbookPart, found->second.target);
    break;
  }
  if (workbook.sheetPath.empty()) throw InputError(where + "the workbook has no worksheet");

  // Styles are optional: without them dateStyles stays empty.
  if (const auto styles = TargetOfType(relationships, *workbookPart, "/styles");
      styles && archive.Has(*styles)) {
    StylesHandler handler(limits, where + *styles);
    ParseWholePart(archive, *styles, handler, limits.stylesBytes, limits.xml);
    workbook.dateStyles = handler.DateStyles();
  }
  if (const auto strings = TargetOfType(relationships, *workbookPart, "/sharedStrings");
      strings && archive.Has(*strings)) {
    // First the room it takes, then the strings, so the table is never copied as it grows.
    SharedStringsHandler counter(nullptr, limits.sharedStringBytes, where + *strings);
    ParseWholePart(archive, *strings, counter, limits.sharedStringPartBytes, limits.xml);
    workbook.strings = SharedStrings(limits.sharedStringBytes);
    // Reserve runs outside ParseWholePart, so its lack of memory has to be translated here.
    try {
      workbook.strings.Reserve(counter.count, counter.textBytes);
    } catch (const std::bad_alloc&) {
      throw ResourceError(where + *strings + ": out of memory");
    }
    SharedStringsHandler reader(&workbook.strings, limits.sharedStringBytes, where + *strings);
    ParseWholePart(archive, *strings, reader, limits.sharedStringPartBytes, limits.xml);
  }
  return workbook;
}

}  // namespace

// Other Office Open XML documents have this part too, so true does not promise a workbook;
// ReadXlsxWorkbook refuses those.
bool IsXlsxPackage(const ZipArchive& archive) {
  return archive.Has(std::string(kPackageRelationships));
}

XlsxWorkbook ReadXlsxWorkbook(const ZipArchive& archive, const WorkbookLimits& limits) {
  return ReadParts(archive, limits);
}

}  // namespace depreciation
