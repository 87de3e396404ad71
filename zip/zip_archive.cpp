// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_archive.h"

#include <cstdio>
#include <string>

#include "io/io_errors.h"
#include "text/size_text.h"
#include "zip/counted_source.h"

namespace depreciation {
namespace {

// Opens a zip archive with libzip and hands out its entries, within limits. OpenFile, OpenStream
// and OpenBytes each make a libzip source and pass it to OpenSource, which lays a CountedSource
// over it, so that what libzip reads while opening is bounded, and turns failures into exceptions
// that name the archive. Once the archive is open that count stops, and Open sets a limit for each
// entry instead. OpenStream and OpenBytes also note where the bytes come from, which Reopen needs
// to read them a second time.
std::string TooManyEntries(std::uint64_t entries, const ZipLimits& limits) {
  return "a zip archive of " + std::to_string(entries) + " entries, more than the " +
         std::to_string(limits.entries) + " this program reads of one";
}

}  // namespace

bool LooksLikeZip(std::string_view head) {
  // The first signature begins an entry, the second an end record, with which an archive without
  // entries starts. Fewer than 4 bytes match neither.
  return head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06");
}

// Takes over `source`: it ends up owned by the archive or is freed, also when this throws.
std::unique_ptr<ZipArchive> ZipArchive::OpenSource(zip_source_t* source, std::string name,
                                                   const ZipLimits& limits) {
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  CountedSource* count = nullptr;
  zip_source_t* counted =
      CountedSource::Create(source, limits.directoryBytes, limits.entries, &error, count);
  zip_t* archive = counted == nullptr
                       ? nullptr
                       : library.openFromSource(counted, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    // Both answers are fetched before sourceFree below, which deletes the object `count` points
    // to.
    const bool passed = count != nullptr && count->Passed();
    const std::uint64_t claimed = count != nullptr ? count->ClaimedEntries() : 0;
    // libzip takes the source over only when opening succeeds. When `counted` is null, Create has
    // already freed the inner source.
    if (counted != nullptr) library.sourceFree(counted);
    const int code = library.errorCodeZip(&error);
    // Copied into a string, because the text belongs to `error` and goes with errorFini.
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    const std::string where = "cannot read " + name + ": ";
    // The limits come before libzip's own code, which for either of them says only that a read
    // failed.
    if (claimed != 0) throw ResourceError(where + TooManyEntries(claimed, limits));
    if (passed) {
      throw ResourceError(where + "a zip archive whose directory takes more than " +
                          SizeText(limits.directoryBytes) +
                          " to read, the most this program reads of one (" +
                          std::to_string(limits.entries) + " entries at most)");
    }
    if (code == ZIP_ER_EXISTS) {
      throw InputError(where +
                       "a zip archive that holds two entries of the same name, as no workbook "
                       "does: it is damaged or was not made by a spreadsheet program");
    }
    throw InputError(where + "not a zip archive this program can read (" + message + ")");
  }
  library.errorFini(&error);
  // `count` is still valid, as the open archive owns its source. Without this call, reading
  // entries would use up the allowance meant for the directory.
  count->StopCounting();
  // Owned before the count is checked, so that the throw below discards the archive.
  auto opened = std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(name), limits));
  // libzip's own count of the directory it read, which may hold more entries than its end
  // record says (as some archivers write it, the count modulo 65,536).
  const zip_int64_t entries = library.numEntries(archive, 0);
  if (entries > 0 && static_cast<std::uint64_t>(entries) > limits.entries) {
    throw ResourceError("cannot read " + opened->name_ + ": " +
                        TooManyEntries(static_cast<std::uint64_t>(entries), limits));
  }
  return opened;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string name,
                                                 const ZipLimits& limits) {
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  // Start 0 and length -1 ask for the whole file.
  zip_source_t* source = library.sourceFileCreate(path.c_str(), 0, -1, &error);
  if (source == nullptr) {
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    throw InputError("cannot read " + name + ": " + message);
  }
  library.errorFini(&error);
  return OpenSource(source, std::move(name), limits);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenStream(std::FILE* file, std::string name,
                                                   const ZipLimits& limits) {
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  zip_source_t* source = library.sourceFilepCreate(file, 0, -1, &error);
  if (source == nullptr) {
    // `file` is this function's to close, and no source exists to do it. Once there is one, libzip
    // closes the file with it.
    std::fclose(file);
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    throw InputError("cannot read " + name + ": " + message);
  }
  library.errorFini(&error);
  const int descriptor = fileno(file);
  auto opened = OpenSource(source, std::move(name), limits);
  // Borrowed from `file`, which libzip keeps open as long as the archive, so it must not be closed
  // on its own.
  opened->descriptor_ = descriptor;
  return opened;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(std::string_view bytes, std::string name,
                                                  const ZipLimits& limits) {
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  // The 0 tells libzip not to free the bytes. It does not copy them either, so they must outlive
  // the archive.
  zip_source_t* source = library.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
  library.errorFini(&error);
  if (source == nullptr) throw ResourceError("cannot read " + name + ": out of memory");
  auto opened = OpenSource(source, std::move(name), limits);
  opened->bytes_ = bytes;
  return opened;
}

// Discarding closes the archive without writing anything and frees its source.
ZipArchive::~ZipArchive() { ZipLibrary::Get().discard(archive_); }

bool ZipArchive::Has(const std::string& entry) const {
  // Without flags the name must match exactly, case included.
  return ZipLibrary::Get().nameLocate(archive_, entry.c_str(), 0) >= 0;
}

std::unique_ptr<ZipEntry> ZipArchive::Open(const std::string& entry,
                                           std::uint64_t mostBytes) const {
  const ZipLibrary& library = ZipLibrary::Get();
  const std::string where = "cannot read " + name_ + ": " + entry;
  const zip_int64_t index = library.nameLocate(archive_, entry.c_str(), 0);
  if (index < 0) throw InputError(where + ": the archive has no such entry");
  zip_stat_t stat;
  library.statInit(&stat);
  if (library.statIndex(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    throw InputError(where + ": " + library.strerror(archive_));
  }
  // The size counts only if libzip marks it as known; exactly `mostBytes` still passes. The limit
  // goes to the ZipEntry as well.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > mostBytes) {
    throw InputError(where + ": " + std::to_string(stat.size) + " bytes expanded, more than the " +
                     SizeText(mostBytes) + " this program reads of it");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    throw InputError(where + ": the entry is encrypted");
  }
  // 0 stands for a compressed size that is not known.
  const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
  zip_file_t* file = library.fopenIndex(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) throw InputError(where + ": " + library.strerror(archive_));
  return std::make_unique<ZipEntry>(file, where, mostBytes, compressed, limits_);
}

std::unique_ptr<ZipArchive> ZipArchive::Reopen() const {
  try {
    // A non-null pointer marks an archive opened from memory. The new one reads the same bytes, so
    // they must outlive it too.
    if (bytes_.data() != nullptr) return OpenBytes(bytes_, name_, limits_);
    if (descriptor_ < 0) return nullptr;
    // The same file, whatever its name now, with an offset of its own.
    std::FILE* file = std::fopen(("/proc/self/fd/" + std::to_string(descriptor_)).c_str(), "rbe");
    // Null tells the caller that no second reader can be had, so the result must be tested before
    // use.
    if (file == nullptr) return nullptr;
    return OpenStream(file, name_, limits_);
  } catch (const RunFailure&) {
    return nullptr;  // read once, it is read as it is
  }
}

}  // namespace depreciation
