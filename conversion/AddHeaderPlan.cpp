#include "tarvo/AddHeaderPlan.h"

#include "AddHeaderJob.h"
#include "IntegerParser.h"
#include "guess/GuessFile.h"
#include "bmp/BmpLayout.h"
#include "files/OutputName.h"
#include "files/OutputPath.h"
#include "tarvo/FourthByteSurvey.h"

namespace tarvo {
namespace {

// Compares exactly: no wrap-around can make an empty file match a huge
// picture, and a negative product matches nothing but an empty file of 0 x n.
bool SizeMatches(std::uint64_t fileSize, std::int32_t width, std::int32_t height) {
  const std::int64_t pixels = std::int64_t{width} * height;
  return pixels >= 0 && fileSize % kBytesPerPixel == 0 && fileSize / kBytesPerPixel == static_cast<std::uint64_t>(pixels);
}

}  // namespace

AddHeaderJob::AddHeaderJob(const AddHeaderFields& fields, std::string_view outputFolder) : input_(fields.path) {
  plan_.inputPath = fields.path;
  plan_.format = fields.format;
  plan_.output.path = OutputPath(
      outputFolder, OutputName(fields.path, fields.format == PictureFormat::kPng ? kPngExtension : kBmpExtension));
  // The input is opened before the fields are parsed, so an unopenable file
  // is what gets reported even when a field is bad too.
  input_.OpenForReading();
  try {
    Decide(fields);
  } catch (const Failure& failure) {
    plan_.stop = failure;
  }
}

// The decisions in the order they are made; the first failure stops the
// conversion before anything is written.
void AddHeaderJob::Decide(const AddHeaderFields& fields) {
  if (fields.guessSize) {
    TakeGuessedSize();
  } else {
    plan_.width = ParseInteger(fields.width);
    plan_.height = ParseInteger(fields.height);
  }
  if (input_.Seekable()) plan_.inputSize = static_cast<std::uint64_t>(input_.Size());
  const std::int64_t pixels = std::int64_t{plan_.width} * plan_.height;
  // A pipe's size shows only once it is read: its bytes are counted as they
  // are copied, and a wrong count discards the output.
  if (pixels < 0 || (plan_.inputSize && !SizeMatches(*plan_.inputSize, plan_.width, plan_.height))) {
    plan_.outcome = Outcome::kSizeMismatch;
    return;
  }
  plan_.pixelBytes = static_cast<std::uint64_t>(pixels) * kBytesPerPixel;
  if (plan_.pixelBytes > kMaxPixelBytes) throw Failure::Refused(Refusal::kPictureTooLarge);
  if (plan_.format == PictureFormat::kPng) {
    if (plan_.width < 1 || plan_.height < 1) {
      throw Failure::Refused(Refusal::kPngNoPicture, std::to_string(plan_.width) + "x" + std::to_string(plan_.height));
    }
    const std::optional<FourthByteSurvey> survey = plan_.inputSize ? SurveyFourthBytes(fields.path) : std::nullopt;
    plan_.pngAlpha = !(survey && survey->distinctValues == 1 && survey->onlyValue == 0);
  }
  RefuseOutputOverInput(input_, plan_.output.path);
  target_ = InspectOutput(plan_.output.path);
  if (target_.kind != OutputKind::kStream) CheckOutputFolder(target_.path);
  plan_.output.kind = target_.kind;
  plan_.output.sizeThere = target_.size;
}

// The size from the pixels, where the guess is sure of one; a size too large
// for a BMP file's fields is refused as too large.
void AddHeaderJob::TakeGuessedSize() {
  plan_.guess = GuessSizeOf(input_);
  if (!plan_.guess->sure()) throw Failure::SizeUnsure(*plan_.guess);
  const SizeGuess::Size size = plan_.guess->size;
  if (size.width * size.height * kBytesPerPixel > kMaxPixelBytes) throw Failure::Refused(Refusal::kPictureTooLarge);
  plan_.width = static_cast<std::int32_t>(size.width);
  plan_.height = static_cast<std::int32_t>(size.height);
}

AddHeaderPlan PlanAddHeader(const AddHeaderFields& fields, std::string_view outputFolder) {
  return AddHeaderJob(fields, outputFolder).plan();
}

}  // namespace tarvo
