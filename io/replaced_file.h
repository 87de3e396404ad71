// SPDX-License-Identifier: GPL-3.0-or-later
// The file --output names, replaced only by a run that ends well: it is written into a file with
// no name in the same folder (a short temporary name where the file system has no nameless
// files) and put in place over the file on Commit, keeping the replaced file's mode and group.
// A name that stands for a descriptor (/dev/stdout, /dev/fd/N) is written there as it goes.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace depreciation {

// The names the program gives the files beside FILE, and which it may replace.
struct ReplacementNames {
  // A mkstemp pattern for a named temporary file in FILE's folder (".xlsx-XXXXXX"): short, so
  // that it fits wherever FILE's own name fits.
  std::string temporary;
  // What FILE's stem is followed by in the name of the incomplete file (".incomplete.xlsx").
  std::string incompleteSuffix;
  // A short name for the incomplete file where that name is too long or is taken by a file that
  // must not be replaced: a mkstemps pattern ("incomplete-XXXXXX.xlsx") and its suffix's length.
  std::string shortIncomplete;
  int shortIncompleteSuffix = 0;
  // Whether the open file at that name is one the program wrote and may replace.
  std::function<bool(int descriptor)> mayReplaceIncomplete;
  // Whether the file is written nameless where the file system allows; off, it always has the
  // temporary name, as on a file system without nameless files.
  bool namelessWhereItCan = true;
  // What the file is, for messages ("workbook").
  std::string what = "workbook";
};

class ReplacedFile {
 public:
  // `path` as given; `name` how messages name it; `inputDescriptor` what the run reads (-1 for
  // nothing). UsageError when the path names that input (the same file, also through a link),
  // a device, a FIFO, a socket, a folder, or a file that its owner may not write; a symlink is
  // followed to its target, which is the file replaced. OutputError when the file to write into
  // cannot be made.
  ReplacedFile(const std::string& path, std::string name, int inputDescriptor,
               ReplacementNames names);
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  const std::string& Name() const { return name_; }
  // Where the new content is written, front to back.
  int Descriptor() const { return descriptor_; }
  // The folder of the file replaced, for scratch files on its file system.
  const std::string& Folder() const { return folder_; }
  // A descriptor the path stands for (/dev/stdout, /dev/fd/N): written as it goes, replacing
  // nothing, so that Commit and SetAside have nothing to do.
  bool IsStream() const { return stream_; }

  // Puts the written file in place of the file, with the mode (and, where it may, the group) of
  // the file it replaces; OutputError when that fails.
  void Commit();
  // Puts the written file beside the file as STEM followed by the incomplete suffix, with the
  // same mode, and returns its path: under the short name when that name is too long or taken
  // by a file that may not be replaced. OutputError when that fails.
  std::string SetAside();

 private:
  // 0 once the written file is at `destination` (renamed over it where `replace`, or where a
  // file is there already), or the errno of the step that failed.
  int PutInPlace(const std::string& destination, bool replace);
  int LinkInto(const std::string& destination) const;
  // 0 once the written file also has a fresh temporary name in `folder` (linked, or copied with
  // `mode` where the system links no nameless file), put in `temporary`; or the errno.
  int NameUnderTemporary(const std::string& folder, mode_t mode, std::string& temporary);
  void Discard() noexcept;

  std::string name_;
  ReplacementNames names_;
  std::string target_;  // the file replaced: the path, or the file its symlinks lead to
  std::string folder_;
  std::string temporaryPath_;  // the named temporary file; empty while it has no name
  int descriptor_ = -1;
  bool stream_ = false;
  dev_t inputDevice_ = 0;
  ino_t inputInode_ = 0;
  bool haveInput_ = false;
  bool done_ = false;
};

// Removes a named temporary file that a ReplacedFile is writing, if there is one: for a signal
// handler, so it uses no allocation and no locks (async-signal-safe).
void RemoveTemporaryFileNow() noexcept;

}  // namespace depreciation
