/*
 * Lists the width and height pairs whose product is a given pixel count, best guesses first. Sizes
 * from the fixed table lead in table order, then come the remaining divisor pairs, squarest first.
 * For 76800 pixels, 320x240 therefore precedes 300x256, although the latter is nearer to square.
 */
#include "tarvo/PictureSizes.h"

#include <algorithm>
#include <string_view>

#include "tarvo/FormDefaults.h"

namespace tarvo {
namespace {

// The number a preset field holds.
constexpr std::uint64_t Number(std::string_view digits) {
  std::uint64_t value = 0;
  // Expects decimal digits alone: "320" builds up as 3, 32, 320.
  for (const char digit : digits) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
  return value;
}

// The window's preset size first, then the screens firmware pictures are
// commonly made for, landscape before portrait.
constexpr PictureSize kLikelySizes[] = {
    {Number(kDefaultWidth), Number(kDefaultHeight)},
    {320, 240},  {240, 320},  {480, 272},  {272, 480},  {480, 320},   {320, 480},
    {640, 480},  {480, 640},  {800, 480},  {480, 800},  {854, 480},  {480, 854},   {800, 600},
    {1024, 600}, {1024, 768}, {1280, 720}, {720, 1280}, {1280, 800}, {1920, 1080}, {1080, 1920},
    {128, 128},  {160, 128},  {128, 160},  {220, 176},  {176, 220},  {240, 240},   {480, 480},
};

}  // namespace

std::vector<PictureSize> PictureSizes(std::uint64_t pixels) {
  std::vector<PictureSize> sizes;
  if (pixels == 0) return sizes;
  for (const PictureSize& size : kLikelySizes) {
    if (size.first * size.second == pixels) sizes.push_back(size);
  }
  const std::size_t likely = sizes.size();
  std::vector<PictureSize> rest;
  // Dividing avoids overflow in height * height and stops at the square root: 12 tries 1, 2 and 3,
  // and each divisor yields both orientations.
  for (std::uint64_t height = 1; height <= pixels / height; ++height) {
    if (pixels % height != 0) continue;
    rest.push_back({pixels / height, height});
    // A square such as 4x4 would otherwise be listed twice.
    if (height != pixels / height) rest.push_back({height, pixels / height});
  }
  // Nearest to square first, landscape before portrait: pictures are
  // rarely a few pixels thin.
  const auto squareness = [](const PictureSize& size) {
    return std::max(size.first, size.second) / static_cast<double>(std::min(size.first, size.second));
  };
  std::stable_sort(rest.begin(), rest.end(), [&](const PictureSize& a, const PictureSize& b) {
    if (squareness(a) != squareness(b)) return squareness(a) < squareness(b);
    return a.first > b.first;
  });
  for (const PictureSize& size : rest) {
    // Only the leading table entries need searching, as `rest` holds no pair twice. begin() is
    // taken anew each time because push_back may move the storage.
    if (std::find(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(likely), size) ==
        sizes.begin() + static_cast<std::ptrdiff_t>(likely)) {
      sizes.push_back(size);
    }
  }
  return sizes;
}

}  // namespace tarvo
