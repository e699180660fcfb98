#include "form/Placement.h"

#include <algorithm>

namespace tarvo::form {
namespace {

// `size` placed in `length` from `start`, with `share` of the free room before it.
int Place(int start, int length, int size, int share) { return start + std::max(0, (length - size) / share); }

}  // namespace

Point WindowPosition(Rect area, int width, int height) {
  return {Place(area.left, area.width, width, 2), Place(area.top, area.height, height, 2)};
}

Point DialogPosition(Rect area, int width, int height) {
  return {Place(area.left, area.width, width, 2), Place(area.top, area.height, height, 3)};
}

}  // namespace tarvo::form
