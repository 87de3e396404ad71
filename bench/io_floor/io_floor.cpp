// SPDX-License-Identifier: GPL-3.0-or-later
// io_floor OUTPUT [INPUT]: reads INPUT (the register a run would read) to its end, then copies
// OUTPUT (the bytes that run writes, precomputed) to standard output: the least work that gives
// the same output from the same input, with no calculation.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

bool Drain(int descriptor, std::vector<char>& block, bool copy) {
  for (;;) {
    const ssize_t got = read(descriptor, block.data(), block.size());
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; copy && done < got;) {
      const ssize_t written =
          write(STDOUT_FILENO, block.data() + done, static_cast<std::size_t>(got - done));
      if (written < 0) return false;
      done += written;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: io_floor OUTPUT [INPUT]\n", stderr);
    return 2;
  }
  std::vector<char> block(kBlockSize);
  if (argc == 3) {
    const int input = open(argv[2], O_RDONLY);
    if (input < 0 || !Drain(input, block, false)) return 1;
    close(input);
  }
  const int output = open(argv[1], O_RDONLY);
  if (output < 0 || !Drain(output, block, true)) return 1;
  close(output);
  return 0;
}
