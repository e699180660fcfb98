// The scaling function on its own: the form's table at the display scales a
// Windows user can choose, and the rule every layout must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ControlTable.h"
#include "DpiScaling.h"
#include "LayoutRules.h"
#include "texts/WideText.h"

namespace tarvo::win32 {
namespace {

using tarvo::win32::testing::LayoutBreaches;

struct Resolution {
  UINT dpi;
  int clientWidth, clientHeight;
  int fontHeight;
};
// Worked out by hand: 376 x 361 pixels and 12-pixel text times dpi / 96,
// halves rounded away from zero.
const Resolution kResolutions[] = {
    {96, 376, 361, -12},     // 100 %
    {120, 470, 451, -15},    // 125 %: 451.25
    {144, 564, 542, -18},    // 150 %: 541.5
    {168, 658, 632, -21},    // 175 %: 631.75
    {192, 752, 722, -24},    // 200 %
    {240, 940, 903, -30},    // 250 %: 902.5
    {288, 1128, 1083, -36},  // 300 %
};

std::vector<RECT> ScaledPlaces(UINT dpi) {
  std::vector<RECT> places;
  for (const ControlRow& row : kControls) {
    const ControlRow scaled = ScaledRow(row, dpi);
    places.push_back({scaled.x, scaled.y, scaled.x + scaled.width, scaled.y + scaled.height});
  }
  return places;
}

std::string Lines(const std::vector<std::wstring>& lines) {
  std::string text;
  for (const std::wstring& line : lines) text += Utf8FromWide(line) + "\n";
  return text;
}

std::size_t IndexOf(int id) {
  std::size_t index = 0;
  while (index < std::size(kControls) && kControls[index].id != id) ++index;
  return index;
}

TEST(DpiScalingTest, TheWindowAndItsFontGrowByTheDisplaysScale) {
  for (const Resolution& resolution : kResolutions) {
    const WindowRow window = ScaledWindow(kWindow, resolution.dpi);
    EXPECT_EQ(window.clientWidth, resolution.clientWidth) << resolution.dpi << " dpi";
    EXPECT_EQ(window.clientHeight, resolution.clientHeight) << resolution.dpi << " dpi";
    EXPECT_EQ(window.fontHeight, resolution.fontHeight) << resolution.dpi << " dpi";
  }
}

TEST(DpiScalingTest, EveryControlKeepsTheRuleAtEveryScale) {
  for (const Resolution& resolution : kResolutions) {
    const std::vector<std::wstring> breaches = LayoutBreaches(
        ScaledPlaces(resolution.dpi), {resolution.clientWidth, resolution.clientHeight}, resolution.dpi);
    EXPECT_TRUE(breaches.empty()) << resolution.dpi << " dpi:\n" << Lines(breaches);
  }
}

TEST(DpiScalingTest, At96DpiTheFormIsTakenToThePixel) {
  for (const ControlRow& row : kControls) {
    const ControlRow scaled = ScaledRow(row, kDesignDpi);
    EXPECT_EQ(scaled.x, row.x) << Utf8FromWide(row.name);
    EXPECT_EQ(scaled.y, row.y) << Utf8FromWide(row.name);
    EXPECT_EQ(scaled.width, row.width) << Utf8FromWide(row.name);
    EXPECT_EQ(scaled.height, row.height) << Utf8FromWide(row.name);
  }
}

// The edges are scaled, and halves rounded away from zero: a one-pixel
// control at 1,3 covers 1.5 to 3 across and 4.5 to 6 down at 150 %.
TEST(DpiScalingTest, EdgesAreScaledAndRoundedAsMulDivRounds) {
  struct Row {
    int x, y, width, height;
    UINT dpi;
    int scaledX, scaledY, scaledWidth, scaledHeight;
  };
  const Row rows[] = {
      {1, 3, 1, 1, 144, 2, 5, 1, 1},
      {88, 20, 233, 20, 144, 132, 30, 350, 30},  // Edit1: 349.5 wide, its right edge at 481.5
      {88, 20, 233, 20, 120, 110, 25, 291, 25},  // 291.25 wide
      {2, 2, 2, 2, 120, 3, 3, 2, 2},             // 2.5 to 5: touching controls stay apart
  };
  for (const Row& row : rows) {
    ControlRow control = kControls[0];
    control.x = row.x;
    control.y = row.y;
    control.width = row.width;
    control.height = row.height;
    const ControlRow scaled = ScaledRow(control, row.dpi);
    EXPECT_EQ(scaled.x, row.scaledX) << row.x << "," << row.y << " at " << row.dpi;
    EXPECT_EQ(scaled.y, row.scaledY) << row.x << "," << row.y << " at " << row.dpi;
    EXPECT_EQ(scaled.width, row.scaledWidth) << row.x << "," << row.y << " at " << row.dpi;
    EXPECT_EQ(scaled.height, row.scaledHeight) << row.x << "," << row.y << " at " << row.dpi;
  }
  EXPECT_EQ(ScaledLength(-1, 144), -2);
}

// The rule itself finds a control out of place, one that runs into another
// or out of its parent, and a client area left unscaled.
TEST(DpiScalingTest, TheRuleFindsEveryKindOfBreach) {
  constexpr UINT kDpi = 144;
  const SIZE client{564, 542};
  struct Row {
    int id;
    RECT shift;  // added to the control's edges
    SIZE client;
    std::wstring breach;
  };
  const Row rows[] = {
      {kButton1, {2, 0, 2, 0}, client, L"Button1: at 494,24 size 38 x 38, not the form's scaled to 144 dpi"},
      {kEdit1, {0, 0, 20, 0}, client, L"Edit1 overlaps Button1"},
      {kMemo1, {0, 0, 0, 70}, client, L"Memo1: at 12,300 size 542 x 252, outside its parent"},
      {kButton2, {0, 0, 0, 0}, {376, 361}, L"client area 376 x 361 at 144 dpi"},
  };
  for (const Row& row : rows) {
    std::vector<RECT> places = ScaledPlaces(kDpi);
    RECT& place = places[IndexOf(row.id)];
    place = {place.left + row.shift.left, place.top + row.shift.top, place.right + row.shift.right,
             place.bottom + row.shift.bottom};
    const std::vector<std::wstring> breaches = LayoutBreaches(places, row.client, kDpi);
    EXPECT_NE(std::find(breaches.begin(), breaches.end(), row.breach), breaches.end())
        << "expected " << Utf8FromWide(row.breach) << ", got:\n" << Lines(breaches);
  }
}

}  // namespace
}  // namespace tarvo::win32
