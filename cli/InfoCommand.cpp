/*
 * Plans each file as a conversion would and prints the plan as text. The remove-header plan comes
 * first, because it tells whether the file is a BMP or PNG; the add-header plan, the fourth-byte
 * survey and a size guess follow only for other files whose size is known.
 */
#include "InfoCommand.h"

#include <ostream>

#include "CommandLine.h"
#include "tarvo/AddHeaderPlan.h"
#include "tarvo/FourthByteSurvey.h"
#include "tarvo/RemoveHeaderPlan.h"
#include "tarvo/SizeGuess.h"
#include "texts/FailureText.h"
#include "texts/InfoText.h"

namespace tarvo {
namespace {

std::string Describe(const std::string& file, const ConversionOptions& options) {
  const RemoveHeaderPlan removal = PlanRemoveHeader(options.ForRemoveHeader(file), options.outputFolder);
  if (removal.isBmp || removal.isPng) return RemoveHeaderInfo(removal);
  if (!removal.inputSize) return PipeInfo();  // read as far as its first bytes: there is no reading it again
  const AddHeaderPlan addition = PlanAddHeader(options.ForAddHeader(file), options.outputFolder);
  // A guess the plan already made is used again; otherwise one is made here.
  return AddHeaderInfo(addition, SurveyFourthBytes(file), addition.guess ? *addition.guess : GuessSize(file));
}

}  // namespace

int RunInfo(const std::vector<std::string>& files, const ConversionOptions& options, std::ostream& out,
            std::ostream& err) {
  bool allRead = true;
  for (const std::string& file : files) {
    try {
      // The text is complete before any of it is printed, so a file that fails leaves nothing on
      // `out`, and the loop goes on to the next.
      const std::string description = Describe(file, options);
      out << file << ":\n" << description;
    } catch (...) {
      err << file << ": " << CurrentExceptionText(Audience::kCommandLine) << std::endl;
      allRead = false;
    }
  }
  out.flush();
  return allRead ? kExitConverted : kExitNotConverted;
}

}  // namespace tarvo
