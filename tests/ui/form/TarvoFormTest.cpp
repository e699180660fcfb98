// The form without a toolkit: which event clears which status label, what
// the file-choosing buttons do with the dialog, that the conversion buttons
// run the conversions on the fields' texts, drops, and that every failure
// ends in the error box with the application title as its caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "BmpLayout.h"
#include "FakeWindow.h"
#include "StatusTexts.h"
#include "form/TarvoForm.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using form::Field;
using form::StatusLabel;
using form::TarvoForm;
using Handler = void (TarvoForm::*)() noexcept;

const std::string kDone4(kAddHeaderDoneText);
const std::string kMismatch(kSizeMismatchText);
const std::string kDone6(kRemoveHeaderDoneText);

fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << Utf8(path);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// width x height pixels, every third one FE FE FE (the colour remove header
// replaces by default), the others all different.
std::string Pixels(int width, int height) {
  std::string pixels;
  for (int i = 0; i < width * height; ++i) {
    if (i % 3 == 0) {
      pixels += "\xFE\xFE\xFE";
    } else {
      pixels += {char(i), char(i + 1), char(i * 7)};
    }
    pixels += char(0x80 + i);
  }
  return pixels;
}

// A BMP file as add header writes it and remove header takes it: 54 header
// bytes, the pixels as one row, 2 bytes.
std::string BmpFile(const std::string& pixels) {
  return BmpHeader(static_cast<std::int32_t>(pixels.size() / 4), 1, static_cast<std::uint32_t>(pixels.size())) +
         pixels + std::string(2, '\0');
}

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return static_cast<std::int32_t>(value);
}

// A folder of its own, made the current directory for the fixture's life
// (where the conversions create their outputs), removed afterwards.
class WorkFolder {
 public:
  WorkFolder() : previous_(fs::current_path()) {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("tarvo-form-test-" + std::to_string(random()));
    fs::create_directories(path_ / "in");
    fs::create_directories(path_ / "out");
    fs::current_path(path_ / "out");
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  fs::path In(const std::string& name) const { return path_ / "in" / Utf8Path(name); }
  fs::path Out(const std::string& name) const { return path_ / "out" / Utf8Path(name); }

 private:
  fs::path previous_;
  fs::path path_;
};

class TarvoFormTest : public ::testing::Test {
 protected:
  TarvoFormTest() : view(log), dialog(log), form(view, dialog, "tarvo-bmp.exe") { view.Attach(form); }

  // Shows what the conversions showed before, then forgets how.
  void ShowEarlierOutcomes() {
    view.SetStatus(StatusLabel::kLabel4, kDone4);
    view.SetStatus(StatusLabel::kLabel6, kDone6);
    log.clear();
  }

  Log log;
  FakeView view;
  FakeDialog dialog;
  TarvoForm form;
};

TEST_F(TarvoFormTest, CaptionIsTheApplicationTitle) { EXPECT_EQ(form.ApplicationTitle(), "tarvo-bmp"); }

TEST_F(TarvoFormTest, EachChangeHandlerClearsItsOwnGroupsLabelOnly) {
  const struct {
    const char* name;
    Handler handler;
    StatusLabel cleared;
  } rows[] = {
      {"Edit1Change", &TarvoForm::Edit1Change, StatusLabel::kLabel4},
      {"Edit2Change", &TarvoForm::Edit2Change, StatusLabel::kLabel4},
      {"Edit3Change", &TarvoForm::Edit3Change, StatusLabel::kLabel4},
      {"Edit4Change", &TarvoForm::Edit4Change, StatusLabel::kLabel6},
      {"Edit5Change", &TarvoForm::Edit5Change, StatusLabel::kLabel6},
      {"Edit6Change", &TarvoForm::Edit6Change, StatusLabel::kLabel6},
      {"CheckBox1Click", &TarvoForm::CheckBox1Click, StatusLabel::kLabel6},
  };
  for (const auto& row : rows) {
    ShowEarlierOutcomes();
    (form.*row.handler)();
    const bool label4 = row.cleared == StatusLabel::kLabel4;
    EXPECT_EQ(log, Log{label4 ? "Label4 = " : "Label6 = "}) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kLabel4), label4 ? "" : kDone4) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kLabel6), label4 ? kDone6 : "") << row.name;
  }
}

TEST_F(TarvoFormTest, FileChoosingButtonsClearSetTheFilterRunTheDialogAndFillTheField) {
  const struct {
    const char* name;
    Handler handler;
    std::optional<std::string> answer;
    Log expected;
  } rows[] = {
      {"Button1, confirmed", &TarvoForm::Button1Click, "/pics/logo.bin",
       {"Label4 = ", "filter BIN文件|*.bin", "execute with ", "Edit1 := /pics/logo.bin", "Label4 = "}},
      {"Button1, cancelled", &TarvoForm::Button1Click, std::nullopt,
       {"Label4 = ", "filter BIN文件|*.bin", "execute with "}},
      {"Button3, confirmed", &TarvoForm::Button3Click, "D:\\图片\\界面.BMP",
       {"Label6 = ", "filter BMP文件|*.BMP", "execute with ", "Edit4 := D:\\图片\\界面.BMP", "Label6 = "}},
      {"Button3, cancelled", &TarvoForm::Button3Click, std::nullopt,
       {"Label6 = ", "filter BMP文件|*.BMP", "execute with "}},
  };
  for (const auto& row : rows) {
    Log log;
    FakeView view(log);
    FakeDialog dialog(log);
    TarvoForm form(view, dialog, "tarvo-bmp");
    view.Attach(form);
    view.SetStatus(StatusLabel::kLabel4, kDone4);
    view.SetStatus(StatusLabel::kLabel6, kDone6);
    log.clear();
    dialog.WillAnswer(row.answer);
    (form.*row.handler)();
    EXPECT_EQ(log, row.expected) << row.name;
    const bool first = row.handler == &TarvoForm::Button1Click;
    EXPECT_EQ(view.Text(first ? Field::kEdit1 : Field::kEdit4), row.answer.value_or("")) << row.name;
    // The other group's label is not touched.
    EXPECT_EQ(view.Status(first ? StatusLabel::kLabel6 : StatusLabel::kLabel4), first ? kDone6 : kDone4) << row.name;
  }
}

TEST_F(TarvoFormTest, ConfirmingThePathTheFieldHoldsChangesNoText) {
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  ShowEarlierOutcomes();
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  EXPECT_EQ(log, (Log{"Label4 = ", "filter BIN文件|*.bin", "execute with /pics/logo.bin"}));
}

TEST_F(TarvoFormTest, TheOtherButtonOpensOnTheFileChosenLast) {
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  log.clear();
  dialog.WillAnswer("/pics/logo.bin");  // confirmed without editing
  form.Button3Click();
  EXPECT_EQ(log, (Log{"Label6 = ", "filter BMP文件|*.BMP", "execute with /pics/logo.bin",
                      "Edit4 := /pics/logo.bin", "Label6 = "}));
}

TEST_F(TarvoFormTest, DroppedFileGoesIntoTheGroupsPathFieldAsAConfirmedChoice) {
  const struct {
    const char* name;
    void (TarvoForm::*drop)(std::string_view) noexcept;
    std::string path;
    Log expected;
  } rows[] = {
      {"on GroupBox1", &TarvoForm::GroupBox1DropFile, "C:\\图片\\logo.bin",
       {"confirm C:\\图片\\logo.bin", "Edit1 := C:\\图片\\logo.bin", "Label4 = "}},
      {"on GroupBox2", &TarvoForm::GroupBox2DropFile, "/home/u/界面.bmp",
       {"confirm /home/u/界面.bmp", "Edit4 := /home/u/界面.bmp", "Label6 = "}},
      {"a path the dialog refuses", &TarvoForm::GroupBox1DropFile, "/home/u/folder", {"confirm /home/u/folder"}},
  };
  dialog.refused.insert("/home/u/folder");
  for (const auto& row : rows) {
    ShowEarlierOutcomes();
    (form.*row.drop)(row.path);
    EXPECT_EQ(log, row.expected) << row.name;
  }
  EXPECT_EQ(view.Text(Field::kEdit1), "C:\\图片\\logo.bin");
  EXPECT_EQ(view.Text(Field::kEdit4), "/home/u/界面.bmp");
  // The dialog opens on the file dropped last.
  log.clear();
  dialog.WillAnswer(std::nullopt);
  form.Button1Click();
  EXPECT_EQ(log.back(), "execute with /home/u/界面.bmp");
  // Dropping the file the field holds changes no text, so the label stays.
  ShowEarlierOutcomes();
  form.GroupBox2DropFile("/home/u/界面.bmp");
  EXPECT_EQ(log, Log{"confirm /home/u/界面.bmp"});
  EXPECT_EQ(view.Status(StatusLabel::kLabel6), kDone6);
}

// The conversion buttons run on real files: inputs in in/, the current
// directory out/, where the outputs land.
class TarvoFormConversionTest : public TarvoFormTest {
 protected:
  WorkFolder work;
};

TEST_F(TarvoFormConversionTest, Button2AddsTheHeaderFromEdit1AsWidthEdit2AndHeightEdit3) {
  const struct {
    const char* name;
    std::string input, width, height;
    int widthValue, heightValue;
    std::string status;
  } rows[] = {
      {"ASCII name", "pic.bin", "2", "3", 2, 3, kDone4},
      {"Chinese name", "界面图片.bin", "3", "2", 3, 2, kDone4},
      {"hexadecimal width, spaces before the height", "wide.bin", "$6", "  1", 6, 1, kDone4},
      {"size mismatch", "odd.bin", "3", "3", 3, 3, kMismatch},
  };
  for (const auto& row : rows) {
    const std::string pixels = Pixels(2, 3);
    WriteFile(work.In(row.input), pixels);
    view.Type(Field::kEdit1, Utf8(work.In(row.input)));
    view.Type(Field::kEdit2, row.width);
    view.Type(Field::kEdit3, row.height);
    view.SetStatus(StatusLabel::kLabel6, kDone6);
    log.clear();
    form.Button2Click();
    EXPECT_EQ(log, Log{"Label4 = " + row.status}) << row.name;
    const std::string output = row.input.substr(0, row.input.size() - 3) + "bmp";
    if (row.status == kMismatch) {
      EXPECT_FALSE(fs::exists(work.Out(output))) << row.name;
      continue;
    }
    const std::string bytes = ReadFile(work.Out(output));
    ASSERT_EQ(bytes.size(), 54 + pixels.size() + 2) << row.name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << row.name;
    EXPECT_EQ(Int32At(bytes, 18), row.widthValue) << row.name;
    EXPECT_EQ(Int32At(bytes, 22), -row.heightValue) << row.name;  // negative: rows top to bottom
    EXPECT_EQ(bytes.substr(54, pixels.size()), pixels) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kLabel6), kDone6) << row.name;
  }
}

TEST_F(TarvoFormConversionTest, Button4RemovesTheHeaderRecolouringOnlyWhenCheckBox1IsChecked) {
  const std::string pixels = Pixels(2, 3);
  WriteFile(work.In("art.bmp"), BmpFile(pixels));
  view.Type(Field::kEdit4, Utf8(work.In("art.bmp")));
  view.Type(Field::kEdit6, "0102FF");
  std::string recoloured = pixels;
  for (std::size_t at = 0; at < recoloured.size(); at += 4)
    if (recoloured.compare(at, 3, "\xFE\xFE\xFE") == 0) recoloured.replace(at, 3, "\x01\x02\xFF");
  ASSERT_NE(recoloured, pixels);

  for (const bool checked : {false, true}) {
    view.checked = checked;
    view.SetStatus(StatusLabel::kLabel4, kDone4);
    log.clear();
    form.Button4Click();
    EXPECT_EQ(log, Log{"Label6 = " + kDone6}) << checked;
    EXPECT_EQ(ReadFile(work.Out("art.bin")), checked ? recoloured : pixels) << checked;
    EXPECT_EQ(view.Status(StatusLabel::kLabel4), kDone4) << checked;
  }
  // The colour to find comes from Edit5.
  view.Type(Field::kEdit5, "0102FF");
  view.Type(Field::kEdit6, "FEFEFE");
  form.Button4Click();
  EXPECT_EQ(ReadFile(work.Out("art.bin")), pixels);
}

TEST_F(TarvoFormConversionTest, FailuresEndInTheErrorBoxAndLeaveTheLabels) {
  const std::string pixels = Pixels(2, 3);
  WriteFile(work.In("pic.bin"), pixels);
  WriteFile(work.In("art.bmp"), BmpFile(pixels));
  const struct {
    const char* name;
    Handler handler;
    std::string edit1, edit2, edit4, edit5;
    std::string box;
  } rows[] = {
      {"width not an integer", &TarvoForm::Button2Click, Utf8(work.In("pic.bin")), "abc", "", "FEFEFE",
       "'abc' is not a valid integer value."},
      {"missing raw pixel file", &TarvoForm::Button2Click, Utf8(work.In("none.bin")), "2", "", "FEFEFE",
       "File not found."},
      {"colour not hexadecimal", &TarvoForm::Button4Click, "", "293", Utf8(work.In("art.bmp")), "FEFEXX",
       "'$XX' is not a valid integer value."},
      {"missing BMP file", &TarvoForm::Button4Click, "", "293", Utf8(work.In("none.bmp")), "FEFEFE",
       "File not found."},
  };
  view.checked = true;
  for (const auto& row : rows) {
    view.Type(Field::kEdit1, row.edit1);
    view.Type(Field::kEdit2, row.edit2);
    view.Type(Field::kEdit3, "3");
    view.Type(Field::kEdit4, row.edit4);
    view.Type(Field::kEdit5, row.edit5);
    ShowEarlierOutcomes();
    (form.*row.handler)();
    EXPECT_EQ(log, Log{"box [tarvo-bmp] " + row.box}) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kLabel4), kDone4) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kLabel6), kDone6) << row.name;
  }
}

TEST_F(TarvoFormTest, AFailureOutsideTheConversionsEndsInTheErrorBoxToo) {
  dialog.throwCode = 7;
  form.Button1Click();
  dialog.throwCode = 0;  // not even a std::exception
  form.Button3Click();
  EXPECT_EQ(log, (Log{"Label4 = ", "filter BIN文件|*.bin", "execute with ", "box [tarvo-bmp] dialog failed 7.",
                      "Label6 = ", "filter BMP文件|*.BMP", "execute with ", "box [tarvo-bmp] Unknown error."}));
}

}  // namespace
}  // namespace tarvo::testing
