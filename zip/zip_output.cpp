// SPDX-License-Identifier: GPL-3.0-or-later
#include "zip/zip_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "io/file_size_limit.h"
#include "io/io_errors.h"
#include "zip/zlib_library.h"

namespace depreciation {
namespace {

// Writes a zip archive sequentially, never seeking back. The calls must come in order: BeginEntry,
// any mix of Write and WriteDeflated, EndEntry, repeated per entry, then Close. Deflated bytes and
// headers all pass through Put, whose running count supplies the offsets that Close records in the
// central directory. DeflateInto uses no ZipOutput state; its pieces join an entry through
// WriteDeflated.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kDescriptorFollows = 0x08;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01 (month 1, day 1), the earliest

void Add16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>(value >> 8);
}

// Lowest byte first: 0x04034b50 comes out as 50 4b 03 04, the "PK" signature of a local header.
void Add32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

}  // namespace

std::string ZlibWords(int result, const z_stream& stream) {
  if (stream.msg != nullptr) return std::string("zlib: ") + stream.msg;
  // zlib's own texts for its codes, as its zError gives them.
  switch (result) {
    case Z_MEM_ERROR:
      return "zlib: insufficient memory";
    case Z_STREAM_ERROR:
      return "zlib: stream error";
    case Z_BUF_ERROR:
      return "zlib: buffer error";
    case Z_VERSION_ERROR:
      return "zlib: incompatible version";
    default:
      return "zlib: error " + std::to_string(result);
  }
}

void ThrowZlibFailure(int result, const z_stream& stream, const std::string& what) {
  const std::string message = what + ": " + ZlibWords(result, stream);
  if (result == Z_MEM_ERROR) throw ResourceError(message);
  throw std::runtime_error(message);
}

void DeflateInto(z_stream& stream, std::string_view bytes, DeflatedPiece& piece) {
  const ZlibLibrary& zlib = ZlibLibrary::Get();
  piece.size = bytes.size();
  piece.crc = static_cast<std::uint32_t>(zlib.checksum(
      0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  // The single call below must take in all the input, so the buffer gets the bound and 16 bytes
  // more; it is cut to the length really used afterwards.
  piece.deflated.resize(zlib.bound(&stream, static_cast<uLong>(bytes.size())) + 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
  stream.avail_out = static_cast<uInt>(piece.deflated.size());
  // A sync flush ends on a byte boundary with no last block, so that more can follow.
  const int result = zlib.compress(&stream, Z_SYNC_FLUSH);
  piece.deflated.resize(piece.deflated.size() - stream.avail_out);
  if (result == Z_STREAM_ERROR || result == Z_MEM_ERROR) {
    ThrowZlibFailure(result, stream, "cannot deflate the workbook's rows");
  }
  // Input left over would make the piece's size and checksum describe more than its deflated bytes
  // hold.
  if (stream.avail_in != 0) throw std::length_error("a piece was not deflated whole");
}

ZipOutput::ZipOutput(int descriptor, std::string name)
    : zlib_(ZlibLibrary::Get()), name_(std::move(name)), descriptor_(descriptor) {
  buffer_.reserve(kBufferBytes);
}

// Frees zlib's state when an entry was begun but not ended. Nothing is flushed here: without
// Close, buffered bytes never reach the file.
ZipOutput::~ZipOutput() {
  if (deflating_) zlib_.end(&stream_);
}

void ZipOutput::Failed(int error) const {
  if (error == EFBIG || FileSizeLimitReached()) {
    throw OutputError("cannot write " + name_ + ": the file size limit (ulimit -f) was reached");
  }
  throw OutputError("cannot write " + name_ + ": " + std::strerror(error));
}

void ZipOutput::Flush() {
  std::size_t done = 0;
  // write may take part of the block, so the loop goes on from where it stopped, and an
  // interrupted call is simply repeated.
  while (done < buffer_.size()) {
    const ssize_t wrote = ::write(descriptor_, buffer_.data() + done, buffer_.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) Failed(errno);
    done += static_cast<std::size_t>(wrote);
  }
  buffer_.clear();
}

// Earlier bytes are flushed before a block that does not fit, which keeps the order: with
// 1,000,000 bytes held, 100,000 more pass 1,048,576, so the buffer is emptied first. `written_`
// includes bytes still buffered, and so is a position in the archive rather than the amount on
// disk.
void ZipOutput::Put(std::string_view raw) {
  if (buffer_.size() + raw.size() > kBufferBytes) Flush();
  if (raw.size() > kBufferBytes) {
    buffer_.assign(raw);
    Flush();
  } else {
    buffer_.append(raw);
  }
  written_ += raw.size();
}

void ZipOutput::BeginEntry(std::string_view path, int level) {
  // The offset is taken before the header is put, because the central directory must point at the
  // local header. The checksum call without data gives the starting value.
  entry_ = {std::string(path), static_cast<std::uint32_t>(zlib_.checksum(0, nullptr, 0)), 0, 0,
            written_};
  stream_ = z_stream{};
  // Raw deflate: the zip entry's own headers stand in for zlib's.
  if (const int result = zlib_.DeflateInit(stream_, level); result != Z_OK) {
    ThrowZlibFailure(result, stream_, "cannot write " + name_);
  }
  // Set only once initialisation succeeded, so the destructor never ends a stream that was not set
  // up.
  deflating_ = true;
  std::string header;
  Add32(header, 0x04034b50);
  Add16(header, kVersion);
  Add16(header, kDescriptorFollows);
  Add16(header, kDeflated);
  Add16(header, 0);
  Add16(header, kDosDate);
  Add32(header, 0);  // the checksum and sizes follow the entry
  Add32(header, 0);
  Add32(header, 0);
  Add16(header, static_cast<std::uint16_t>(path.size()));
  Add16(header, 0);
  header += path;
  Put(header);
}

void ZipOutput::Deflate(std::string_view bytes, int flush) {
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream_.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  // A full output buffer may mean that zlib holds more, so it is called again with the same flush.
  // If the output was exactly 262,144 bytes, the next round makes nothing and ends the loop; zlib
  // may then report Z_BUF_ERROR, which is why that code is not treated as a failure. Z_FINISH must
  // go on to Z_STREAM_END.
  do {
    out_.resize(std::size_t{256} * 1024);
    stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
    stream_.avail_out = static_cast<uInt>(out_.size());
    result = zlib_.compress(&stream_, flush);
    if (result == Z_STREAM_ERROR) ThrowZlibFailure(result, stream_, "cannot write " + name_);
    const std::size_t made = out_.size() - stream_.avail_out;
    entry_.compressed += made;
    Put(std::string_view(out_.data(), made));
  } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void ZipOutput::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // zlib counts its input in a uInt, so at most 1 GiB goes in at a time: 2.5 GiB is passed as 1,
    // 1 and 0.5.
    const std::string_view piece = bytes.substr(0, std::size_t{1} << 30);
    entry_.crc = static_cast<std::uint32_t>(zlib_.checksum(
        entry_.crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
    entry_.size += piece.size();
    Deflate(piece, Z_NO_FLUSH);
    bytes.remove_prefix(piece.size());
  }
}

// The flush must precede Put, or output still pending in zlib would land after the piece. Deflate
// adds its own output to the compressed size, so only the piece's length is added here. Combining
// the checksums needs the piece's expanded size, not its deflated one.
void ZipOutput::WriteDeflated(std::string_view deflated, std::uint32_t crc, std::uint64_t size) {
  // What was deflated so far ends on a byte boundary, and what follows refers to nothing before.
  Deflate({}, Z_FULL_FLUSH);
  entry_.crc = static_cast<std::uint32_t>(
      zlib_.combineChecksums(entry_.crc, crc, static_cast<z_off_t>(size)));
  entry_.size += size;
  entry_.compressed += deflated.size();
  Put(deflated);
}

void ZipOutput::EndEntry() {
  Deflate({}, Z_FINISH);
  zlib_.end(&stream_);
  // Cleared before the size check can throw, so that the destructor does not end the stream a
  // second time.
  deflating_ = false;
  if (entry_.size > kMostZipBytes || entry_.compressed > kMostZipBytes ||
      entry_.offset > kMostZipBytes) {
    throw OutputError("cannot write " + name_ + ": the workbook would be larger than 4 GiB");
  }
  std::string descriptor;
  Add32(descriptor, 0x08074b50);
  Add32(descriptor, entry_.crc);
  Add32(descriptor, static_cast<std::uint32_t>(entry_.compressed));
  Add32(descriptor, static_cast<std::uint32_t>(entry_.size));
  Put(descriptor);
  entries_.push_back(std::move(entry_));
}

void ZipOutput::Close() {
  // The directory begins here; the end record needs this position after Put has moved `written_`
  // on.
  const std::uint64_t start = written_;
  std::string directory;
  for (const Entry& entry : entries_) {
    Add32(directory, 0x02014b50);
    Add16(directory, kVersion);
    Add16(directory, kVersion);
    Add16(directory, kDescriptorFollows);
    Add16(directory, kDeflated);
    Add16(directory, 0);
    Add16(directory, kDosDate);
    Add32(directory, entry.crc);
    Add32(directory, static_cast<std::uint32_t>(entry.compressed));
    Add32(directory, static_cast<std::uint32_t>(entry.size));
    Add16(directory, static_cast<std::uint16_t>(entry.path.size()));
    Add16(directory, 0);  // no extra field, no comment, disk 0, no attributes
    Add16(directory, 0);
    Add16(directory, 0);
    Add16(directory, 0);
    Add32(directory, 0);
    Add32(directory, static_cast<std::uint32_t>(entry.offset));
    directory += entry.path;
  }
  // Both limits are tested before any of the directory is put, since the end record holds its
  // offset in 32 bits and the entry count in 16.
  if (start + directory.size() > kMostZipBytes) {
    throw OutputError("cannot write " + name_ + ": the workbook would be larger than 4 GiB");
  }
  if (entries_.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw OutputError("cannot write " + name_ + ": the workbook would have too many parts");
  }
  // Taken before the end record is appended to the same string, as that record is not part of the
  // directory's size.
  const auto directoryBytes = static_cast<std::uint32_t>(directory.size());
  Add32(directory, 0x06054b50);
  Add16(directory, 0);
  Add16(directory, 0);
  // The count stands twice: entries on this disk and in total, equal for a single-disk archive.
  Add16(directory, static_cast<std::uint16_t>(entries_.size()));
  Add16(directory, static_cast<std::uint16_t>(entries_.size()));
  Add32(directory, directoryBytes);
  Add32(directory, static_cast<std::uint32_t>(start));
  Add16(directory, 0);
  Put(directory);
  Flush();
}

}  // namespace depreciation
