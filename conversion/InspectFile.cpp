#include "bmp/BmpFormat.h"
#include "bmp/HeaderBytes.h"
#include "files/FileObject.h"
#include "tarvo/FileFacts.h"

namespace tarvo {

FileFacts InspectFile(const std::string& path) {
  FileObject input(path);
  input.OpenForReading();
  const std::string header = ReadHeaderBytes(input);
  FileFacts facts;
  if (input.Seekable()) facts.size = static_cast<std::uint64_t>(input.Size());
  input.Close();

  facts.isBmp = header.substr(0, 2) == "BM";
  if (!facts.isBmp) return facts;
  const BmpFormat format = DescribeBmp(header, facts.size);
  facts.header = format;
  switch (format.verdict) {
    case BmpFormat::Verdict::kAsWritten: facts.verdict = FileFacts::Verdict::kAsWritten; break;
    case BmpFormat::Verdict::kConverted: facts.verdict = FileFacts::Verdict::kConverted; break;
    case BmpFormat::Verdict::kRefused:
      facts.verdict = FileFacts::Verdict::kRefused;
      facts.refusal = Failure::RefusedBmp(format.refusal, format);
      break;
  }
  facts.bottomUp = format.bottomUp;
  facts.reordersChannels = !format.KeepsChannelOrder();
  return facts;
}

}  // namespace tarvo
