// SPDX-License-Identifier: GPL-3.0-or-later
// A file that grows past the size limit (ulimit -f): rather than ending the run on the spot, the
// write fails and the run says so. A write that met the limit is also remembered, so that a
// writer can tell it as such whatever error it saw.
#pragma once

namespace depreciation {

// From now on SIGXFSZ only notes that a write met the limit; the write fails with EFBIG.
void CatchFileSizeLimit();

// Whether a write has met the limit since CatchFileSizeLimit.
bool FileSizeLimitReached();

}  // namespace depreciation
