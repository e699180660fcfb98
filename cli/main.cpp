/*
 * Hands the arguments on without an expander, so each FILE stands for itself.
 */
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tarvo::RunCommandLine(args, std::cout, std::cerr);
}
