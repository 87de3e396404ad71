// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_archive.h"

#include "io/io_errors.h"
#include "zip/zip_directory.h"
#include "zip/zip_limits.h"

namespace depreciation {
namespace {

class ZipEntrySource final : public ByteSource {
 public:
  ZipEntrySource(zip_file_t* file, std::string where, std::uint64_t compressedBytes,
                 std::uint64_t mostBytes)
      : library_(ZipLibrary::Get()),
        file_(file),
        where_(std::move(where)),
        compressedBytes_(compressedBytes),
        mostBytes_(mostBytes) {}
  ~ZipEntrySource() override { library_.fclose(file_); }
  ZipEntrySource(const ZipEntrySource&) = delete;
  ZipEntrySource& operator=(const ZipEntrySource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const zip_int64_t got = library_.fread(file_, buffer, size);
    if (got < 0) throw InputError(where_ + ": " + library_.fileStrerror(file_));
    expanded_ += static_cast<std::uint64_t>(got);
    if (expanded_ > mostBytes_) {
      throw InputError(where_ + ": expands to more than " + std::to_string(mostBytes_ / kMebibyte) +
                       " MiB, the most this program reads of it");
    }
    if (expanded_ > kMebibyte && expanded_ / kMostExpansionRatio > compressedBytes_) {
      throw InputError(where_ + ": expands more than " + std::to_string(kMostExpansionRatio) +
                       " times its compressed size, as no workbook does (a zip bomb?)");
    }
    return static_cast<std::size_t>(got);
  }

 private:
  const ZipLibrary& library_;
  zip_file_t* file_;
  std::string where_;
  std::uint64_t compressedBytes_;
  std::uint64_t mostBytes_;
  std::uint64_t expanded_ = 0;
};

// libzip holds the whole directory in memory, a hundred bytes or so an entry; a workbook has a
// few dozen entries.
void RefuseManyEntries(std::optional<std::uint64_t> count, const std::string& name) {
  if (count && *count > kMostZipEntries) {
    throw ResourceError("cannot read " + name + ": a zip archive of " + std::to_string(*count) +
                        " entries, more than the " + std::to_string(kMostZipEntries) +
                        " this program reads of one");
  }
}

}  // namespace

bool LooksLikeZip(std::string_view head) {
  return head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06");
}

std::unique_ptr<ZipArchive> ZipArchive::OpenSource(zip_source_t* source, std::string name) {
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  zip_t* archive = library.openFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    library.sourceFree(source);
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    throw InputError("cannot read " + name + ": not a zip archive this program can read (" +
                     message + ")");
  }
  library.errorFini(&error);
  return std::unique_ptr<ZipArchive>(new ZipArchive(archive, std::move(name)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string name) {
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    const auto count = ZipEntryCount(file);
    std::fclose(file);
    RefuseManyEntries(count, name);
  }
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  zip_source_t* source = library.sourceFileCreate(path.c_str(), 0, -1, &error);
  if (source == nullptr) {
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    throw InputError("cannot read " + name + ": " + message);
  }
  library.errorFini(&error);
  return OpenSource(source, std::move(name));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenStream(std::FILE* file, std::string name) {
  try {
    RefuseManyEntries(ZipEntryCount(file), name);
  } catch (...) {
    std::fclose(file);
    throw;
  }
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  zip_source_t* source = library.sourceFilepCreate(file, 0, -1, &error);
  if (source == nullptr) {
    std::fclose(file);
    const std::string message = library.errorStrerror(&error);
    library.errorFini(&error);
    throw InputError("cannot read " + name + ": " + message);
  }
  library.errorFini(&error);
  return OpenSource(source, std::move(name));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBytes(std::string_view bytes, std::string name) {
  RefuseManyEntries(ZipEntryCount(bytes), name);
  const ZipLibrary& library = ZipLibrary::Get();
  zip_error_t error;
  library.errorInit(&error);
  zip_source_t* source = library.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
  library.errorFini(&error);
  if (source == nullptr) throw ResourceError("cannot read " + name + ": out of memory");
  return OpenSource(source, std::move(name));
}

ZipArchive::~ZipArchive() { ZipLibrary::Get().discard(archive_); }

bool ZipArchive::Has(const std::string& entry) const {
  return ZipLibrary::Get().nameLocate(archive_, entry.c_str(), 0) >= 0;
}

std::unique_ptr<ByteSource> ZipArchive::Open(const std::string& entry,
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
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > mostBytes) {
    throw InputError(where + ": " + std::to_string(stat.size) + " bytes expanded, more than the " +
                     std::to_string(mostBytes / kMebibyte) + " MiB this program reads of it");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    throw InputError(where + ": the entry is encrypted");
  }
  const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
  zip_file_t* file = library.fopenIndex(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) throw InputError(where + ": " + library.strerror(archive_));
  return std::make_unique<ZipEntrySource>(file, where, compressed, mostBytes);
}

}  // namespace depreciation
