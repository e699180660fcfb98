// The application title from the executable's file name.
#include <gtest/gtest.h>

#include <string>

#include "form/ApplicationTitle.h"

namespace tarvo::form {
namespace {

TEST(ApplicationTitleTest, CutBeforeTheFirstDotLowerCaseAfterTheFirstCharacter) {
  const struct {
    std::string fileName, title;
  } rows[] = {
      {"tarvo-bmp.exe", "tarvo-bmp"},
      {"tarvo-bmp", "tarvo-bmp"},
      {"ABC.EXE", "Abc"},
      {"Tarvo-BMP.x86_64.exe", "Tarvo-bmp"},
      {"xYZ", "xyz"},
      {"ÄRGER.exe", "Ärger"},
      {"ÉCOLE-ÀÖÞ×.exe", "École-àöþ×"},          // × has no case
      {"XŁÓDŹŸİ", "Xłódźÿi"},                   // Latin Extended-A; İ lowers to i
      {"ΑΒΓΆΏ.exe", "Αβγάώ"},                    // Greek
      {"ПРИВЕТЁЂ", "Приветёђ"},                  // Cyrillic
      {"ＴＡＲＶＯ工具.exe", "Ｔａｒｖｏ工具"},  // full-width Latin beside Chinese
      {"图片工具V2.exe", "图片工具v2"},
      {"A\xC3(B.exe", "A\xC3(b"},                // a broken UTF-8 sequence stays as it is
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ApplicationTitle(row.fileName), row.title) << row.fileName;
}

}  // namespace
}  // namespace tarvo::form
