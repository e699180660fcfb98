// Windows entry: the arguments arrive as UTF-16 (wmain) and go on as UTF-8,
// so any file name the system can hold reaches the core unchanged. As in
// Windows' own tools, "/?" asks for the help and the program expands the
// wildcards in its FILE arguments. Double-clicked, it says how to run it
// and waits for a key.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConsoleOfItsOwn.h"
#include "StandardStream.h"
#include "Wildcards.h"
#include "texts/WideText.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(tarvo::Utf8FromWide(argv[i]));
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "/?") != optionsEnd) args = {"--help"};
  tarvo::StandardStream outBuffer(STD_OUTPUT_HANDLE);
  tarvo::StandardStream errBuffer(STD_ERROR_HANDLE);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  if (args.empty() && tarvo::HasAConsoleOfItsOwn()) {
    tarvo::RunCommandLine({"--help"}, out, err);
    out << tarvo::kRunFromAPrompt;
    out.flush();
    tarvo::WaitForAKey();
    return tarvo::kExitConverted;
  }
  const int exitCode = tarvo::RunCommandLine(args, out, err, tarvo::ExpandWildcards);
  out.flush();
  err.flush();
  return exitCode;
}
