// SPDX-License-Identifier: GPL-3.0-or-later
#include "xml/xml_stream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "io/io_errors.h"
#include "text/size_text.h"

namespace depreciation {
namespace {

// Drives expat over a ByteSource and hands its events to an XmlHandler. Parse pulls up to 65,536
// bytes at a time into expat's own buffer; the static callbacks run inside that call and leave
// their outcome in failure_, refusal_ or stopped_, which Parse reads once expat returns, as C code
// cannot carry an exception. A pause keeps the rest of the chunk inside expat, and the next Parse
// goes on from there. CheckXmlBeginning stands apart: it parses one block with a parser of its own
// and reports through BeginningCheck.
constexpr int kChunkBytes = 1 << 16;
// No XML name can hold a space, so the last space of an expanded name stands just before its local
// part.
constexpr XML_Char kNamespaceSeparator = ' ';

// Filled by the two callbacks below and read after the parse; empty means nothing to refuse. They
// do not stop the parser, so a document type declaration overwrites a refusal of the encoding
// before it.
struct BeginningCheck {
  std::string refusal;
};

void OnDeclaration(void* data, const XML_Char* /*version*/, const XML_Char* encoding,
                   int /*standalone*/) {
  // Expat passes null for a declaration that names no encoding, which is accepted.
  if (encoding == nullptr) return;
  std::string name(encoding);
  // Encoding names ignore case, so "UTF-8" and "utf-8" both pass. The lambda takes unsigned char
  // because tolower is undefined for negative values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name != "utf-8") {
    static_cast<BeginningCheck*>(data)->refusal =
        "declares the encoding " + std::string(encoding) + ", where workbooks are UTF-8";
  }
}

void OnBeginningDoctype(void* data, const XML_Char* /*name*/, const XML_Char* /*systemId*/,
                        const XML_Char* /*publicId*/, int /*hasInternalSubset*/) {
  static_cast<BeginningCheck*>(data)->refusal =
      "holds a document type declaration, which no workbook part has (its entities are not "
      "expanded)";
}

}  // namespace

void CheckXmlBeginning(std::string_view xml, bool whole, const std::string& where) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  // expat says nothing of why; it fails to create a parser only when memory runs out.
  if (parser == nullptr)
    throw ResourceError(where + ": expat cannot create a parser: out of memory");
  BeginningCheck check;
  XML_SetUserData(parser, &check);
  XML_SetXmlDeclHandler(parser, &OnDeclaration);
  XML_SetStartDoctypeDeclHandler(parser, &OnBeginningDoctype);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  // With `whole` false, a document cut off midway is no error: "<a><b" passes then, but is an
  // unclosed token when it is said to be whole.
  const XML_Status status =
      XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), whole ? XML_TRUE : XML_FALSE);
  std::string message;
  // The refusal goes first: expat may fail too, on an encoding it does not know, and its message
  // would hide the reason.
  if (!check.refusal.empty()) {
    message = where + ": " + check.refusal;
  } else if (status != XML_STATUS_OK) {
    message = where + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) +
              ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser));
  }
  // The line and the error text come from the parser, so the message is built before the parser is
  // freed, and thrown after.
  XML_ParserFree(parser);
  if (!message.empty()) throw InputError(message);
}

std::string_view LocalName(std::string_view name) {
  // A plain loop: find_last_of looks each character up in the set with a call of its own.
  for (std::size_t i = name.size(); i > 0; --i) {
    // Searching from the end meets the separator before any colon in the URI: "urn:a:b row" gives
    // "row", as "x:row" does. A name with neither comes back whole.
    if (name[i - 1] == kNamespaceSeparator || name[i - 1] == ':') return name.substr(i);
  }
  return name;
}

// `name` must not be empty, as its first character is read, and must have the form the stream
// gives: "x:id" as written, "URI id" when expanded.
const XML_Char* FindAttribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    // The first character first: most attributes differ in it, and the whole test measures.
    if (**attribute == name.front() && name == *attribute) return attribute[1];
  }
  return nullptr;
}

XmlStream::XmlStream(ByteSource& source, std::string where, XmlHandler& handler, XmlNames names,
                     long firstLine, const XmlLimits& limits)
    : source_(source),
      where_(std::move(where)),
      handler_(handler),
      parser_(names == XmlNames::Expanded ? XML_ParserCreateNS(nullptr, kNamespaceSeparator)
                                          : XML_ParserCreate(nullptr)),
      firstLine_(firstLine),
      limits_(limits) {
  if (parser_ == nullptr) {
    throw ResourceError(where_ + ": expat cannot create a parser: out of memory");
  }
  // Expat hands this pointer to each callback, so the stream must stay at one address while the
  // parser lives.
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, &XmlStream::OnStart, &XmlStream::OnEnd);
  XML_SetCharacterDataHandler(parser_, &XmlStream::OnText);
  XML_SetStartDoctypeDeclHandler(parser_, &XmlStream::OnDoctype);
  XML_SetEntityDeclHandler(parser_, &XmlStream::OnEntity);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() { XML_ParserFree(parser_); }

template <typename Event>
void XmlStream::Guarded(Event event) {
  // Noted even for events that are then dropped: Parse measures the length of an unfinished token
  // from here.
  lastEvent_ = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_));
  // Expat may still deliver an event after it is told to stop, such as the end of an empty element
  // stopped at its start. The handler must not see it.
  if (failure_ || stopped_) return;
  try {
    event();
  } catch (...) {
    // No exception may pass through expat's C code.
    failure_ = std::current_exception();
    // Not resumable: expat returns an error, and Parse then rethrows the stored exception through
    // Fail.
    XML_StopParser(parser_, XML_FALSE);
  }
}

void XmlStream::OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
  auto& stream = *static_cast<XmlStream*>(self);
  stream.Guarded([&] { stream.handler_.StartElement(name, attributes); });
}

void XmlStream::OnEnd(void* self, const XML_Char* name) {
  auto& stream = *static_cast<XmlStream*>(self);
  stream.Guarded([&] { stream.handler_.EndElement(name); });
}

void XmlStream::OnText(void* self, const XML_Char* text, int length) {
  auto& stream = *static_cast<XmlStream*>(self);
  // Expat's text has no terminating null, so its length must go along.
  stream.Guarded(
      [&] { stream.handler_.Text(std::string_view(text, static_cast<std::size_t>(length))); });
}

void XmlStream::OnDoctype(void* self, const XML_Char* /*name*/, const XML_Char* /*systemId*/,
                          const XML_Char* /*publicId*/, int /*hasInternalSubset*/) {
  static_cast<XmlStream*>(self)->Refuse(
      "holds a document type declaration, which no workbook part has (its entities are not "
      "expanded)");
}

void XmlStream::OnEntity(void* self, const XML_Char* /*name*/, int /*isParameter*/,
                         const XML_Char* /*value*/, int /*length*/, const XML_Char* /*base*/,
                         const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                         const XML_Char* /*notation*/) {
  static_cast<XmlStream*>(self)->Refuse("declares an entity, which is not expanded");
}

void XmlStream::Refuse(std::string why) {
  // The first reason is kept, as a later one may only follow from it.
  if (refusal_.empty()) refusal_ = std::move(why);
  XML_StopParser(parser_, XML_FALSE);
}

long XmlStream::Line() const {
  return static_cast<long>(XML_GetCurrentLineNumber(parser_)) + firstLine_ - 1;
}

void XmlStream::Pause() {
  // Once Parse has returned for a pause, suspended_ is true and a further call changes nothing.
  // When an empty element pauses at its start, its EndElement still comes before Parse returns.
  if (!suspended_) XML_StopParser(parser_, XML_TRUE);
}

void XmlStream::Stop() {
  // Expat reports a stop as an error; this flag tells Parse that it was asked for.
  stopped_ = true;
  XML_StopParser(parser_, XML_FALSE);
}

void XmlStream::Fail() {
  // The most telling cause first: after a handler's exception or a refusal, expat itself knows
  // only that parsing was aborted.
  if (failure_) std::rethrow_exception(failure_);
  if (!refusal_.empty()) throw InputError(where_ + ": " + refusal_);
  throw InputError(where_ + ":" + std::to_string(Line()) +
                   ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser_)));
}

bool XmlStream::Parse() {
  for (;;) {
    if (finished_ || stopped_) return false;
    XML_Status status = XML_STATUS_OK;
    // The rest of the last chunk is still in expat and must be parsed before more is read; a
    // suspended parser gives out no buffer.
    if (suspended_) {
      suspended_ = false;
      status = XML_ResumeParser(parser_);
    } else {
      void* buffer = XML_GetBuffer(parser_, kChunkBytes);
      if (buffer == nullptr) {
        const XML_Error error = XML_GetErrorCode(parser_);
        const std::string message = where_ + ": expat: " + XML_ErrorString(error);
        if (error == XML_ERROR_NO_MEMORY) throw ResourceError(message);
        throw InputError(message);
      }
      const std::size_t got = source_.Read(static_cast<char*>(buffer), kChunkBytes);
      fed_ += got;
      // Only a read of 0 bytes ends the document, not a short one. An empty source thus makes its
      // first parse the final one, which expat refuses for want of an element.
      final_ = got == 0;
      status = XML_ParseBuffer(parser_, static_cast<int>(got), final_ ? XML_TRUE : XML_FALSE);
    }
    if (status == XML_STATUS_SUSPENDED) {
      suspended_ = true;
      if (failure_) Fail();
      return true;
    }
    if (status == XML_STATUS_ERROR) {
      // A handler's Stop sets stopped_ while expat runs, which cppcheck cannot see.
      // cppcheck-suppress knownConditionTrueFalse
      if (stopped_ && !failure_ && refusal_.empty()) return false;
      Fail();
    }
    if (failure_) Fail();
    // final_ outlasts a pause, so a document paused during its final parse is finished once the
    // resumed parse succeeds.
    if (final_) {
      finished_ = true;
      return false;
    }
    // Expat holds an unfinished token whole; a token this long is no workbook's.
    if (fed_ - lastEvent_ > limits_.tokenBytes) {
      // With the default of 16,777,216 bytes and the last event at byte 1,000, this throws once
      // more than 16,778,216 bytes are fed. The test comes after a whole chunk, so the limit may
      // be overrun by up to a chunk.
      throw InputError(where_ + ":" + std::to_string(Line()) + ": an XML token longer than " +
                       SizeText(limits_.tokenBytes));
    }
  }
}

}  // namespace depreciation
