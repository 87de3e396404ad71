// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/counted_source.h"

#include <algorithm>
#include <new>

#include "zip/zip_library.h"

namespace depreciation {

namespace {

// Where an end record and a zip64 end record keep the entries on this disk, in all, and the
// directory's size and offset.
struct RecordFields {
  // Offsets count from the record's first signature byte. entriesBytes is the width of both entry
  // counts, offsetBytes that of both the directory's size and its offset; `size` is how many bytes
  // must be at hand to read them all.
  std::size_t size, diskEntries, entries, entriesBytes, directorySize, directoryOffset, offsetBytes;
};
// The last field read ends at 16 + 4 = 20; the comment length after it is not needed.
constexpr RecordFields kEndRecord{20, 8, 10, 2, 12, 16, 4};
// Here the last field ends at 48 + 8 = 56.
constexpr RecordFields kZip64EndRecord{56, 24, 32, 8, 40, 48, 8};
constexpr std::uint64_t kZip64Marker = 0xFFFF;  // the count is in the zip64 end record

std::uint64_t LittleEndian(const unsigned char* bytes, std::size_t size) {
  std::uint64_t value = 0;
  // From the last byte down, as the lowest comes first: the bytes 34 12 (hex) give 0x1234. `size`
  // may be 8 at most, or high bytes are shifted out.
  for (std::size_t i = size; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

}  // namespace

CountedSource::CountedSource(zip_source_t* inner, std::uint64_t mostBytes,
                             std::uint64_t mostEntries)
    : inner_(inner), mostBytes_(mostBytes), mostEntries_(mostEntries) {
  ZipLibrary::Get().errorInit(&error_);
}

CountedSource::~CountedSource() {
  const ZipLibrary& library = ZipLibrary::Get();
  library.sourceFree(inner_);
  library.errorFini(&error_);
}

zip_source_t* CountedSource::Create(zip_source_t* inner, std::uint64_t mostBytes,
                                    std::uint64_t mostEntries, zip_error_t* error,
                                    CountedSource*& count) {
  const ZipLibrary& library = ZipLibrary::Get();
  // Without exceptions, so that running out of memory reaches the caller as a libzip error like
  // other failures.
  auto* made = new (std::nothrow) CountedSource(inner, mostBytes, mostEntries);
  if (made == nullptr) {
    library.sourceFree(inner);
    library.errorSet(error, ZIP_ER_MEMORY, 0);
    return nullptr;
  }
  zip_source_t* source = library.sourceFunctionCreate(&CountedSource::Call, made, error);
  if (source == nullptr) {
    // The destructor frees `inner` as well, so it must not be freed again here.
    delete made;
    return nullptr;
  }
  // From here libzip owns the object and deletes it through ZIP_SOURCE_FREE; the caller's pointer
  // only borrows it.
  count = made;
  return source;
}

zip_int64_t CountedSource::Call(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
  auto* source = static_cast<CountedSource*>(self);
  // Handled here rather than in Command, since the object is gone afterwards and nothing may touch
  // its members.
  if (command == ZIP_SOURCE_FREE) {
    delete source;
    return 0;
  }
  return source->Command(data, length, command);
}

std::uint64_t CountedSource::EntriesClaimed(const unsigned char* bytes, std::size_t size,
                                            std::uint64_t at) {
  // The entries a record at `record` claims, if libzip might take it: as many on this disk as
  // in all, and a directory before the record (libzip takes no other). Random bytes that begin
  // as a record does pass this one time in billions.
  const auto claimed = [&](std::size_t record, const RecordFields& fields) -> std::uint64_t {
    // A record cut off by the end of these bytes claims nothing.
    if (record + fields.size > size) return 0;
    const unsigned char* start = bytes + record;
    const std::uint64_t entries = LittleEndian(start + fields.entries, fields.entriesBytes);
    const std::uint64_t directoryEnd =
        LittleEndian(start + fields.directoryOffset, fields.offsetBytes) +
        LittleEndian(start + fields.directorySize, fields.offsetBytes);
    // `at + record` is the record's offset in the archive. With `at` 1,000 and `record` 200, a
    // directory at 900 of 300 bytes ends at 1,200 and counts; one of 301 bytes does not.
    if (LittleEndian(start + fields.diskEntries, fields.entriesBytes) != entries ||
        directoryEnd > at + record) {
      return 0;
    }
    return entries;
  };
  std::uint64_t most = 0;
  // Each offset is tried, and the largest claim wins. Writing `i + 4 <= size` keeps fewer than 4
  // bytes from wrapping below zero.
  for (std::size_t i = 0; i + 4 <= size; ++i) {
    if (bytes[i] != 'P' || bytes[i + 1] != 'K') continue;
    if (bytes[i + 2] == 5 && bytes[i + 3] == 6) {
      const std::uint64_t entries = claimed(i, kEndRecord);
      if (entries != kZip64Marker) most = std::max(most, entries);
    } else if (bytes[i + 2] == 6 && bytes[i + 3] == 6) {
      most = std::max(most, claimed(i, kZip64EndRecord));
    }
  }
  return most;
}

zip_int64_t CountedSource::InnerFailed() {
  const ZipLibrary& library = ZipLibrary::Get();
  const zip_error_t* inner = library.sourceError(inner_);
  // libzip asks this source for its error, not the inner one, so the inner error is copied into
  // error_ for ZIP_SOURCE_ERROR to give out.
  library.errorSet(&error_, library.errorCodeZip(inner), library.errorCodeSystem(inner));
  return -1;
}

zip_int64_t CountedSource::Command(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  const ZipLibrary& library = ZipLibrary::Get();
  // A `break` out of the switch means an argument too short for its structure and ends in
  // ZIP_ER_INVAL; an unknown command gets ZIP_ER_OPNOTSUPP.
  switch (command) {
    case ZIP_SOURCE_OPEN:
      return library.sourceOpen(inner_) < 0 ? InnerFailed() : 0;
    case ZIP_SOURCE_READ: {
      // libzip may read the whole directory into a buffer of the size the end record gives: no
      // more of it is filled than the limit and a byte.
      const zip_int64_t at = counting_ ? library.sourceTell(inner_) : 0;
      if (at < 0) return InnerFailed();
      // With a limit of 100 and 40 bytes read, at most 61 more are asked for: the one extra byte
      // shows that the limit is passed. Bytes read again after a seek count again.
      if (counting_) length = std::min<zip_uint64_t>(length, mostBytes_ - read_ + 1);
      const zip_int64_t got = library.sourceRead(inner_, data, length);
      if (got < 0) return InnerFailed();
      if (counting_) {
        read_ += static_cast<std::uint64_t>(got);
        passed_ = read_ > mostBytes_;
        const std::uint64_t claimed =
            EntriesClaimed(static_cast<const unsigned char*>(data), static_cast<std::size_t>(got),
                           static_cast<std::uint64_t>(at));
        // Only claims past the limit are stored, so a claimed_ other than 0 is itself the refusal.
        if (claimed > mostEntries_) claimed_ = std::max(claimed_, claimed);
        // Neither sign is ever cleared, so later counted reads fail too.
        if (passed_ || claimed_ != 0) {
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
      // libzip expects the size of the filled structure here, not 0.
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
      // Stands for reading with seek and tell, the commands handled above; no writing is offered.
      return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
      library.errorSet(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
  library.errorSet(&error_, ZIP_ER_INVAL, 0);
  return -1;
}

}  // namespace depreciation
