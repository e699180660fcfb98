/*
 * Checks a set of control rectangles against the design table and collects a readable line for
 * each departure. One pass over the table takes each control in turn: its scaled place and size
 * first, then its fit inside its parent, then overlaps with later siblings. Nothing is kept
 * between calls, and a breach does not stop the remaining checks.
 */
#include "LayoutRules.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "ControlTable.h"

namespace tarvo::win32::testing {
namespace {

// Where the rounding of a scaled length may take it: a pixel either way.
constexpr double kRoundingSlack = 1.0;

bool Follows(LONG actual, int design, UINT dpi) {
  // Compared unrounded: a design length of 361 at 120 dpi gives 451.25, so 451 and 452 pass while
  // 450 and 453 fail.
  return std::abs(actual - design * static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI) <= kRoundingSlack;
}

// Strict comparisons, so rectangles that merely share an edge do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT DesignRect(const ControlRow& row) { return {row.x, row.y, row.x + row.width, row.y + row.height}; }

std::wstring Describe(const RECT& place) {
  return L"at " + std::to_wstring(place.left) + L"," + std::to_wstring(place.top) + L" size " +
         std::to_wstring(place.right - place.left) + L" x " + std::to_wstring(place.bottom - place.top);
}

bool IsStatusLabel(const ControlRow& row) { return row.id == kLabel4 || row.id == kLabel6; }

}  // namespace

std::vector<std::wstring> LayoutBreaches(const std::vector<RECT>& places, SIZE client, UINT dpi) {
  std::vector<std::wstring> breaches;
  const std::size_t count = std::size(kControls);
  // Rows and places are paired by index, so a differing count ends the check before anything is
  // indexed.
  if (places.size() != count) return {L"the places are not those of the form's controls"};
  if (!Follows(client.cx, kWindow.clientWidth, dpi) || !Follows(client.cy, kWindow.clientHeight, dpi)) {
    breaches.push_back(L"client area " + std::to_wstring(client.cx) + L" x " + std::to_wstring(client.cy) +
                       L" at " + std::to_wstring(dpi) + L" dpi");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const ControlRow& row = kControls[i];
    const RECT& place = places[i];
    const std::wstring name = row.name;
    if (!Follows(place.left, row.x, dpi) || !Follows(place.top, row.y, dpi) ||
        !Follows(place.bottom - place.top, row.height, dpi) ||
        (!IsStatusLabel(row) && !Follows(place.right - place.left, row.width, dpi))) {
      breaches.push_back(name + L": " + Describe(place) + L", not the form's scaled to " + std::to_wstring(dpi) +
                         L" dpi");
    }
    // Inside its parent: the window's client area or its group box.
    SIZE parent = client;
    // Places are relative to the parent, so only its size matters; a row whose parent matches no
    // control id keeps the client area.
    for (std::size_t p = 0; p < count; ++p) {
      if (kControls[p].id == row.parent) parent = {places[p].right - places[p].left, places[p].bottom - places[p].top};
    }
    if (place.left < 0 || place.top < 0 || place.right > parent.cx || place.bottom > parent.cy)
      breaches.push_back(name + L": " + Describe(place) + L", outside its parent");
    // Overlapping a sibling only where the form has them overlap.
    for (std::size_t j = i + 1; j < count; ++j) {
      const ControlRow& other = kControls[j];
      // Only siblings share a coordinate origin. Starting at i + 1 reports a pair once, under the
      // earlier row's name.
      if (other.parent == row.parent && Overlap(place, places[j]) &&
          !Overlap(DesignRect(row), DesignRect(other))) {
        breaches.push_back(name + L" overlaps " + other.name);
      }
    }
  }
  return breaches;
}

}  // namespace tarvo::win32::testing
