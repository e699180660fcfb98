/*
 * Settles where the fourth byte of each raw pixel comes from, and streams it when the source is an
 * export. The constructor chooses once and throws if there is no source; DecoderFourthBytes then
 * reports the choice. At most one of given_ and export_ is set, and with neither the picture
 * supplies the byte. With an export, UseBuffer must come before NextExport, whose pointer holds
 * until the next call.
 */
#include "FourthByte.h"

#include <cstring>

#include "files/FileSystem.h"
#include "tarvo/Failure.h"

namespace tarvo {

ExportAtOutput LookAtOutput(const std::string& outputPath, std::uint64_t rawBytes) {
  ExportAtOutput there;
  const OutputTarget target = InspectOutput(outputPath);
  there.path = target.path;
  // The path is already filled in here, while size stays empty and fits false.
  if (target.kind != OutputTarget::Kind::kRegular) return there;
  FileObject file(target.path);
  file.OpenForReading();
  there.size = static_cast<std::uint64_t>(file.Size());
  there.fits = *there.size == rawBytes;
  return there;
}

FileFacts::FourthByte FourthByteSource(const BmpFormat& format, bool exportFits) {
  if (format.carriesFourthByte) return FileFacts::FourthByte::kCarried;
  // Tested before the 32-bit case, so a fitting export wins over a stored byte that the masks
  // leave out.
  if (exportFits) return FileFacts::FourthByte::kFromExport;
  if (format.bitsPerPixel == 32) return FileFacts::FourthByte::kStored;  // the byte its masks leave out
  return FileFacts::FourthByte::kMissing;
}

FourthByte::FourthByte(const BmpFormat& format, std::optional<std::uint8_t> given, const std::string& outputPath)
    : facts_(format), outputPath_(outputPath) {
  // A given byte is dropped here: given_ stays empty, so Fills() is false and the picture's own
  // bytes stand.
  if (format.carriesFourthByte) return;
  if (given) {
    given_ = given;
    return;
  }
  const ExportAtOutput there = LookAtOutput(outputPath, format.rawBytes);
  switch (FourthByteSource(format, there.fits)) {
    case FileFacts::FourthByte::kFromExport:
      // This opens the file afresh after LookAtOutput measured it, so its size can have changed;
      // NextExport refuses if it runs short.
      export_.emplace(there.path);
      export_->OpenForReading();
      return;
    case FileFacts::FourthByte::kMissing: throw Failure::NoFourthByte(format, outputPath, there.size);
    case FileFacts::FourthByte::kCarried:
    case FileFacts::FourthByte::kStored: return;
  }
}

FourthBytes FourthByte::DecoderFourthBytes() const {
  if (given_) return FourthBytes::kGiven;
  if (export_) return FourthBytes::kFromExport;
  return FourthBytes::kFromPicture;
}

void FourthByte::UseBuffer(char* buffer, std::size_t capacity) {
  buffer_ = buffer;
  capacity_ = capacity;
}

const char* FourthByte::NextExport(std::size_t count) {
  const std::size_t bytes = count * 4;
  if (bufferedEnd_ - bufferedAt_ < bytes) {
    std::memmove(buffer_, buffer_ + bufferedAt_, bufferedEnd_ - bufferedAt_);
    bufferedEnd_ -= bufferedAt_;
    bufferedAt_ = 0;
    while (bufferedEnd_ < bytes) {
      const std::size_t got = export_->BlockRead(buffer_ + bufferedEnd_, capacity_ - bufferedEnd_);
      // The export changed size while it was read: there are no fourth bytes for the rest.
      if (got == 0) throw Failure::NoFourthByte(facts_, outputPath_, static_cast<std::uint64_t>(export_->Size()));
      bufferedEnd_ += got;
    }
  }
  const char* pixels = buffer_ + bufferedAt_;
  bufferedAt_ += bytes;
  return pixels;
}

void FourthByte::Close() {
  if (export_) export_->Close();
}

}  // namespace tarvo
