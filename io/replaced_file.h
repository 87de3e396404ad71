// SPDX-License-Identifier: GPL-3.0-or-later
// The file --output names, replaced only by a run that ends well: it is written under a short
// temporary name in the same folder and renamed over the file on Commit, keeping the replaced
// file's mode and group; otherwise the temporary file is set aside beside it or removed, also
// when SIGINT, SIGTERM or SIGHUP ends the run.
#pragma once

#include <sys/types.h>
#include <string>

namespace depreciation {

class ReplacedFile {
 public:
  // `path` as given; `name` how messages name it; `inputDescriptor` what the run reads (-1 for
  // nothing). UsageError when the path names that input (the same file, also through a link),
  // a device, a FIFO, a socket or a folder; a symlink is followed to its target, which is the
  // file replaced. OutputError when the temporary file cannot be made.
  ReplacedFile(const std::string& path, std::string name, int inputDescriptor);
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& TemporaryPath() const { return temporaryPath_; }

  // Renames the temporary file over the file, with the mode (and, where it may, the group) of
  // the file it replaces; OutputError when that fails.
  void Commit();
  // Renames the temporary file to STEM.incomplete.xlsx beside the file, with the same mode, and
  // returns that path; OutputError when that fails (the temporary file is removed then).
  std::string SetAside();

 private:
  void MoveTo(const std::string& destination);

  std::string name_;
  std::string target_;  // the file replaced: the path, or the file its symlinks lead to
  std::string temporaryPath_;
  dev_t inputDevice_ = 0;
  ino_t inputInode_ = 0;
  bool haveInput_ = false;
  bool done_ = false;
};

}  // namespace depreciation
