// SPDX-License-Identifier: GPL-3.0-or-later
// An XML document read as a stream with expat, its elements and text handed to a handler, which
// may pause the reading after any event (so that a sheet is read a row at a time). A document
// type declaration is refused before any entity in it is declared, so nothing expands.
#pragma once

#include <expat.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "io/byte_source.h"
#include "xml/xml_limits.h"

namespace depreciation {

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // Names as the stream's XmlNames says. `attributes` holds name and value pairs, ending in a
  // null pointer.
  virtual void StartElement(std::string_view name, const XML_Char** attributes) = 0;
  virtual void EndElement(std::string_view name) = 0;
  // Character data, possibly in several pieces.
  virtual void Text(std::string_view text) = 0;
};

// The part of a name after its namespace, expanded ("URI local") or as written ("x:local").
std::string_view LocalName(std::string_view name);

// Expanded: names in a namespace come as "URI local", whatever their prefix. AsWritten: names
// come as written, prefix and all, which spares expat its namespace work on a large sheet.
enum class XmlNames { Expanded, AsWritten };
// The value of attribute `name`, or null.
const XML_Char* FindAttribute(const XML_Char** attributes, std::string_view name);

// Checks the beginning of an XML document, `whole` when it is all of it: InputError naming
// `where` when it is not well-formed, declares an encoding other than UTF-8, or has a document
// type declaration.
void CheckXmlBeginning(std::string_view xml, bool whole, const std::string& where);

class XmlStream {
 public:
  // `where` begins each message ("cannot read book.xlsx: xl/workbook.xml"); the XML is counted
  // from line `firstLine` in them.
  XmlStream(ByteSource& source, std::string where, XmlHandler& handler,
            XmlNames names = XmlNames::Expanded, long firstLine = 1, const XmlLimits& limits = {});
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Reads on until the handler pauses (true) or the document ends or is stopped (false).
  // InputError naming the place for XML that is not well-formed, a document type declaration,
  // or a token longer than the limits allow; a handler's exception passes through.
  bool Parse();
  // From a handler: Parse returns true after this event.
  void Pause();
  // From a handler: nothing more is wanted; Parse returns false.
  void Stop();

 private:
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes);
  static void OnEnd(void* self, const XML_Char* name);
  static void OnText(void* self, const XML_Char* text, int length);
  static void OnDoctype(void* self, const XML_Char* name, const XML_Char* systemId,
                        const XML_Char* publicId, int hasInternalSubset);
  static void OnEntity(void* self, const XML_Char* name, int isParameter, const XML_Char* value,
                       int length, const XML_Char* base, const XML_Char* systemId,
                       const XML_Char* publicId, const XML_Char* notation);
  template <typename Event>
  void Guarded(Event event);
  void Refuse(std::string why);
  [[noreturn]] void Fail();
  long Line() const;

  ByteSource& source_;
  std::string where_;
  XmlHandler& handler_;
  XML_Parser parser_;
  std::exception_ptr failure_;
  std::string refusal_;
  long firstLine_;
  XmlLimits limits_;
  std::uint64_t fed_ = 0;
  std::uint64_t lastEvent_ = 0;
  bool suspended_ = false;
  bool stopped_ = false;
  bool final_ = false;
  bool finished_ = false;
};

}  // namespace depreciation
