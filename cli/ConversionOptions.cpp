/*
 * Hands the one set of options to each conversion as its own fields, filled in by position.
 */
#include "ConversionOptions.h"

namespace tarvo {

AddHeaderFields ConversionOptions::ForAddHeader(const std::string& file) const {
  return {file, width, height, guessSize, format};
}

RemoveHeaderFields ConversionOptions::ForRemoveHeader(const std::string& file) const {
  return {file, recolour, findColour, replacementColour, fourthByte};
}

}  // namespace tarvo
