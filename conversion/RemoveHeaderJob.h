#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bmp/BmpFormat.h"
#include "bmp/RunLengthReader.h"
#include "files/FileObject.h"
#include "files/FileSystem.h"
#include "png/ChunkReader.h"
#include "png/PngFormat.h"
#include "tarvo/RemoveHeaderPlan.h"

namespace tarvo {

// One remove header: planned when made, with the files the plan opened
// still open, then carried out as planned.
class RemoveHeaderJob {
 public:
  // Makes the plan (RemoveHeaderPlan.cpp). Throws only when the input
  // cannot be opened or read; any other failure becomes the plan's stop.
  RemoveHeaderJob(const RemoveHeaderFields& fields, std::string_view outputFolder);

  const RemoveHeaderPlan& plan() const { return plan_; }

  // Throws the plan's stop, or writes the output as planned (RemoveHeader.cpp).
  Outcome CarryOut();

 private:
  void Decide();
  void ReadPng();
  void ChooseFourthByte();
  void ConvertPixels(class OutputFile& output, class Recolour* recolour);
  void ConvertPng(class OutputFile& output, class Recolour* recolour);

  RemoveHeaderPlan plan_;
  FileObject input_;
  std::string header_;  // the bytes read of it
  BmpFormat format_;
  RunLengthLayout runLength_;  // for run-length pixels
  png::PngFormat png_;
  std::optional<png::ChunkReader> pngChunks_;  // a PNG file's, standing in its first IDAT
  OutputTarget target_;
  std::optional<FileObject> export_;  // the raw file at the output name, where it gives the fourth bytes
};

}  // namespace tarvo
