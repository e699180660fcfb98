#include "tarvo/RemoveHeaderPlan.h"

#include "RemoveHeaderJob.h"
#include "bmp/HeaderBytes.h"
#include "files/OutputName.h"
#include "files/OutputPath.h"
#include "png/PngLayout.h"

namespace tarvo {

RemoveHeaderJob::RemoveHeaderJob(const RemoveHeaderFields& fields, std::string_view outputFolder)
    : input_(fields.path) {
  plan_.inputPath = fields.path;
  plan_.output.path = OutputPath(outputFolder, OutputName(fields.path, kBinExtension));
  plan_.givenFourthByte = fields.fourthByte;
  plan_.recolour = fields.recolour;
  plan_.findColour = fields.findColour;
  plan_.replacementColour = fields.replacementColour;

  input_.OpenForReading();
  header_ = ReadHeaderBytes(input_);
  if (input_.Seekable()) plan_.inputSize = static_cast<std::uint64_t>(input_.Size());
  plan_.isBmp = header_.starts_with("BM");
  plan_.isPng = png::StartsAsPng(header_);
  format_ = DescribeBmp(header_, plan_.inputSize);
  png_.fileSize = plan_.inputSize;
  try {
    Decide();
  } catch (const Failure& failure) {
    plan_.stop = failure;
  }
  plan_.bmp = format_;
  plan_.png = png_;
}

// A PNG file's chunks up to its pixels, and on a disk their lengths on to
// IEND, so that a file cut short is refused before anything is written.
void RemoveHeaderJob::ReadPng() {
  pngChunks_.emplace(input_, header_, png_);
  png::ReadPngHeader(*pngChunks_, png_);
  if (plan_.inputSize) {
    const std::uint64_t firstData = pngChunks_->offset() + png::kChunkHeaderSize;
    png::FollowPngChunks(input_, firstData, pngChunks_->length(), png_);
  }
}

// The decisions in the order they are made; the first failure stops the
// conversion before anything is written.
void RemoveHeaderJob::Decide() {
  if (plan_.isPng) {
    ReadPng();
  } else if (format_.verdict == BmpVerdict::kRefused) {
    throw Failure::RefusedBmp(format_.refusal, format_);
  } else if (format_.RunLength()) {
    runLength_ = FollowRunLength(input_, format_);
    format_.pixelBytes = runLength_.end - format_.pixelOffset;
  }
  RefuseOutputOverInput(input_, plan_.output.path);
  target_ = InspectOutput(plan_.output.path);
  ChooseFourthByte();
  if (target_.kind != OutputKind::kStream) CheckOutputFolder(target_.path);
  plan_.output.kind = target_.kind;
  plan_.output.sizeThere = target_.size;
}

// The picture's own fourth byte; else the byte given; else the export at
// the output name, when it holds exactly the picture's raw bytes; else the
// byte a 32-bit file stores; else none, and the picture is refused.
void RemoveHeaderJob::ChooseFourthByte() {
  const bool carried = plan_.isPng ? png_.HasAlpha() : format_.carriesFourthByte;
  const std::uint64_t rawBytes = plan_.isPng ? png_.rawBytes : format_.rawBytes;
  if (carried) {
    plan_.fourthByte = FourthByteSource::kCarried;
  } else if (plan_.givenFourthByte) {
    plan_.fourthByte = FourthByteSource::kGiven;
  } else if (target_.kind == OutputKind::kReplacesFile && target_.size == rawBytes) {
    plan_.fourthByte = FourthByteSource::kExport;
    export_.emplace(target_.path);
    export_->OpenForReading();
  } else if (!plan_.isPng && format_.bitsPerPixel == 32) {
    plan_.fourthByte = FourthByteSource::kStored;  // the byte its masks leave out
  } else {
    plan_.fourthByte = FourthByteSource::kMissing;
    if (plan_.isPng) throw Failure::NoFourthByte(png_, plan_.output.path, target_.size);
    throw Failure::NoFourthByte(format_, plan_.output.path, target_.size);
  }
}

RemoveHeaderPlan PlanRemoveHeader(const RemoveHeaderFields& fields, std::string_view outputFolder) {
  return RemoveHeaderJob(fields, outputFolder).plan();
}

}  // namespace tarvo
