// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/counted_source.h"

#include <new>

#include "zip/zip_library.h"

namespace depreciation {

CountedSource::CountedSource(zip_source_t* inner, std::uint64_t mostBytes)
    : inner_(inner), mostBytes_(mostBytes) {
  ZipLibrary::Get().errorInit(&error_);
}

CountedSource::~CountedSource() {
  const ZipLibrary& library = ZipLibrary::Get();
  library.sourceFree(inner_);
  library.errorFini(&error_);
}

zip_source_t* CountedSource::Create(zip_source_t* inner, std::uint64_t mostBytes,
                                    zip_error_t* error, CountedSource*& count) {
  const ZipLibrary& library = ZipLibrary::Get();
  auto* made = new (std::nothrow) CountedSource(inner, mostBytes);
  if (made == nullptr) {
    library.sourceFree(inner);
    library.errorSet(error, ZIP_ER_MEMORY, 0);
    return nullptr;
  }
  zip_source_t* source = library.sourceFunctionCreate(&CountedSource::Call, made, error);
  if (source == nullptr) {
    delete made;
    return nullptr;
  }
  count = made;
  return source;
}

zip_int64_t CountedSource::Call(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
  auto* source = static_cast<CountedSource*>(self);
  if (command == ZIP_SOURCE_FREE) {
    delete source;
    return 0;
  }
  return source->Command(data, length, command);
}

zip_int64_t CountedSource::InnerFailed() {
  const ZipLibrary& library = ZipLibrary::Get();
  const zip_error_t* inner = library.sourceError(inner_);
  library.errorSet(&error_, library.errorCodeZip(inner), library.errorCodeSystem(inner));
  return -1;
}

zip_int64_t CountedSource::Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  const ZipLibrary& library = ZipLibrary::Get();
  switch (command) {
    case ZIP_SOURCE_OPEN:
      return library.sourceOpen(inner_) < 0 ? InnerFailed() : 0;
    case ZIP_SOURCE_READ: {
      const zip_int64_t got = library.sourceRead(inner_, data, length);
      if (got < 0) return InnerFailed();
      if (counting_) {
        read_ += static_cast<std::uint64_t>(got);
        if (read_ > mostBytes_) {
          passed_ = true;
          library.errorSet(&error_, ZIP_ER_READ, 0);
          return -1;
        }
      }
      return got;
    }
    case ZIP_SOURCE_CLOSE:
      return library.sourceClose(inner_) < 0 ? InnerFailed() : 0;
    case ZIP_SOURCE_STAT:
      if (length < sizeof(zip_stat_t)) break;
      if (library.sourceStat(inner_, static_cast<zip_stat_t*>(data)) < 0) return InnerFailed();
      return sizeof(zip_stat_t);
    case ZIP_SOURCE_ERROR:
      return library.errorToData(&error_, data, length);
    case ZIP_SOURCE_SEEK: {
      if (length < sizeof(zip_source_args_seek_t)) break;
      const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
      return library.sourceSeek(inner_, seek->offset, seek->whence) < 0 ? InnerFailed() : 0;
    }
    case ZIP_SOURCE_TELL: {
      const zip_int64_t at = library.sourceTell(inner_);
      return at < 0 ? InnerFailed() : at;
    }
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
      library.errorSet(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
  library.errorSet(&error_, ZIP_ER_INVAL, 0);
  return -1;
}

}  // namespace depreciation
