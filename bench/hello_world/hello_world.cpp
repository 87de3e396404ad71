// SPDX-License-Identifier: GPL-3.0-or-later
// The least a C++ command-line program does: start, write a line, exit.
#include <iostream>

int main() { std::cout << "Hello, world!\n"; }
