#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tarvo/Outcome.h"

namespace tarvo {

// The picture file add header writes.
enum class PictureFormat {
  kBmp,  // 32-bit BMP, the raw pixels as they stand behind the header (the default, and the window's)
  kPng,  // PNG, 8-bit RGB with alpha; RGB alone when every fourth byte is 00
};

// The texts add header works from, exactly as the user typed them.
struct AddHeaderFields {
  std::string path;    // the raw pixel file
  std::string width;   // parsed as an integer, in pixels
  std::string height;  // parsed as an integer, in pixels
  // The width and height from the pixels instead (SizeGuess.h): a size the
  // guess is not sure of is refused, with nothing written.
  bool guessSize = false;
  PictureFormat format = PictureFormat::kBmp;
};

struct AddHeaderPlan;

// Writes the raw pixel file at `fields.path` as a 32-bit BMP named by the
// output-name rule ("bmp") in `outputFolder` (empty: the current directory),
// or as a PNG ("png") when `fields.format` asks for one.
// A size other than width x height x 4 writes nothing and gives
// kSizeMismatch; success gives kHeaderAdded. Failures throw Failure after
// closing the files opened, and leave the output name as it was.
// `carriedOut`, when given, gets the plan the conversion carried out (the
// size it guessed, say).
Outcome AddHeader(const AddHeaderFields& fields, std::string_view outputFolder = {},
                  AddHeaderPlan* carriedOut = nullptr);

}  // namespace tarvo
