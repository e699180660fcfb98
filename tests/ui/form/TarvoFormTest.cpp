// The form without a toolkit: which event clears which status label, what
// the file-choosing buttons do with the dialog, the folder the form keeps,
// that the conversion buttons run the conversions on the fields' texts,
// drops and the files given at start, and that every failure ends in the
// error box with the application title as its caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "BmpFiles.h"
#include "FakeWindow.h"
#include "TestFiles.h"
#include "form/TarvoForm.h"
#include "texts/StatusText.h"

namespace tarvo::testing {
namespace {

using form::Field;
using form::StatusLabel;
using form::TarvoForm;
using Handler = void (TarvoForm::*)() noexcept;

// Kept as std::string so that the tests can join them to a log prefix such as "Label4 = " with +.
const std::string kDone4(kAddHeaderDoneText);
const std::string kMismatch(kSizeMismatchText);
const std::string kDone6(kRemoveHeaderDoneText);

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Reads four bytes, lowest first, by starting at the last one and shifting left. FD FF FF FF gives
// 0xFFFFFFFD, which is -3 as a signed value. The cast to unsigned char keeps bytes from 80 up from
// being sign-extended into the higher bits, and at() throws if the string is too short.
std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return static_cast<std::int32_t>(value);
}

class TarvoFormTest : public ::testing::Test {
 protected:
  // The form gets an executable name and a start folder that ends in its delimiter. Attach comes
  // last because the view needs a finished form to call back; without it SetText would change
  // texts but run no change handlers.
  TarvoFormTest() : view(log), dialog(log), form(view, dialog, "tarvo-bmp.exe", "/start/") { view.Attach(form); }

  // Shows what the conversions showed before, then forgets how.
  void ShowEarlierOutcomes() {
    view.SetStatus(StatusLabel::kAddHeader, kDone4);
    view.SetStatus(StatusLabel::kRemoveHeader, kDone6);
    // Setting the labels is logged too, so the log is emptied to leave just what the step under
    // test does.
    log.clear();
  }

  // The order of these members matters: the view and the dialog keep references to the log, and
  // the form is built from both, so the log must be constructed first and destroyed last.
  Log log;
  FakeView view;
  FakeDialog dialog;
  TarvoForm form;
};

TEST_F(TarvoFormTest, CaptionIsTheApplicationTitle) { EXPECT_EQ(form.ApplicationTitle(), "tarvo-bmp"); }

// The handlers are called directly rather than through the view, so no field text changes and the
// log holds the label's clearing alone. Both labels start out filled, which makes a handler that
// clears the wrong one, or both, visible.
TEST_F(TarvoFormTest, EachChangeHandlerClearsItsOwnGroupsLabelOnly) {
  const struct {
    const char* name;
    Handler handler;
    StatusLabel cleared;
  } rows[] = {
      {"Edit1Change", &TarvoForm::Edit1Change, StatusLabel::kAddHeader},
      {"Edit2Change", &TarvoForm::Edit2Change, StatusLabel::kAddHeader},
      {"Edit3Change", &TarvoForm::Edit3Change, StatusLabel::kAddHeader},
      {"Edit4Change", &TarvoForm::Edit4Change, StatusLabel::kRemoveHeader},
      {"Edit5Change", &TarvoForm::Edit5Change, StatusLabel::kRemoveHeader},
      {"Edit6Change", &TarvoForm::Edit6Change, StatusLabel::kRemoveHeader},
      {"CheckBox1Click", &TarvoForm::CheckBox1Click, StatusLabel::kRemoveHeader},
  };
  for (const auto& row : rows) {
    ShowEarlierOutcomes();
    (form.*row.handler)();
    const bool label4 = row.cleared == StatusLabel::kAddHeader;
    // Clearing is setting an empty text, so the entry ends right after the equals sign. Comparing
    // the whole log also rules out a second request.
    EXPECT_EQ(log, Log{label4 ? "Label4 = " : "Label6 = "}) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kAddHeader), label4 ? "" : kDone4) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kRemoveHeader), label4 ? kDone6 : "") << row.name;
  }
}

// A confirmed choice clears the label twice: once for the click, before the dialog opens, and once
// more because the new field text runs the change handler. A cancelled one stops after the dialog,
// leaving the field empty and the folder at /start/. The dialog is given an empty file name as
// long as nothing has been chosen.
TEST_F(TarvoFormTest, FileChoosingButtonsClearRunTheDialogAndTakeTheChoice) {
  const struct {
    const char* name;
    Handler handler;
    std::optional<std::string> answer;
    Log expected;
    std::string folder;
  } rows[] = {
      {"Button1, confirmed", &TarvoForm::Button1Click, "/pics/logo.bin",
       {"Label4 = ", "execute BIN文件|*.bin with ", "Edit1 := /pics/logo.bin", "Label4 = "}, "/pics/"},
      {"Button1, cancelled", &TarvoForm::Button1Click, std::nullopt, {"Label4 = ", "execute BIN文件|*.bin with "},
       "/start/"},
      {"Button3, confirmed", &TarvoForm::Button3Click, "/图片/界面.BMP",
       {"Label6 = ", "execute BMP文件|*.BMP|PNG文件|*.png with ", "Edit4 := /图片/界面.BMP", "Label6 = "}, "/图片/"},
      {"Button3, cancelled", &TarvoForm::Button3Click, std::nullopt, {"Label6 = ", "execute BMP文件|*.BMP|PNG文件|*.png with "},
       "/start/"},
  };
  for (const auto& row : rows) {
    // These hide the fixture's members of the same names. A fresh form for each row is needed
    // because a choice is remembered: the second row would otherwise open on /pics/logo.bin and
    // expect the wrong folder.
    Log log;
    FakeView view(log);
    FakeDialog dialog(log);
    TarvoForm form(view, dialog, "tarvo-bmp", "/start/");
    view.Attach(form);
    view.SetStatus(StatusLabel::kAddHeader, kDone4);
    view.SetStatus(StatusLabel::kRemoveHeader, kDone6);
    log.clear();
    dialog.WillAnswer(row.answer);
    (form.*row.handler)();
    EXPECT_EQ(log, row.expected) << row.name;
    const bool first = row.handler == &TarvoForm::Button1Click;
    EXPECT_EQ(view.Text(first ? Field::kRawPixelPath : Field::kBmpPath), row.answer.value_or("")) << row.name;
    EXPECT_EQ(form.Folder(), row.folder) << row.name;
    // The other group's label is not touched.
    EXPECT_EQ(view.Status(first ? StatusLabel::kRemoveHeader : StatusLabel::kAddHeader), first ? kDone6 : kDone4)
        << row.name;
  }
}

// The view logs a SetText even when the text is equal, so the missing "Edit1 := " entry shows that
// the form does not ask for the change at all. The label is cleared just once, by the click
// itself.
TEST_F(TarvoFormTest, ConfirmingThePathTheFieldHoldsChangesNoText) {
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  ShowEarlierOutcomes();
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  EXPECT_EQ(log, (Log{"Label4 = ", "execute BIN文件|*.bin with /pics/logo.bin"}));
}

// The last chosen path is shared by both buttons and is not taken from the button's own field:
// Edit4 is still empty when Button3 opens the dialog on the path chosen through Button1.
TEST_F(TarvoFormTest, TheOtherButtonOpensOnTheFileChosenLast) {
  dialog.WillAnswer("/pics/logo.bin");
  form.Button1Click();
  log.clear();
  dialog.WillAnswer("/pics/logo.bin");  // confirmed without editing
  form.Button3Click();
  EXPECT_EQ(log, (Log{"Label6 = ", "execute BMP文件|*.BMP|PNG文件|*.png with /pics/logo.bin", "Edit4 := /pics/logo.bin",
                      "Label6 = "}));
}

// A drop has no click before it, so the label is cleared once, by the change handler. The rows run
// in order on one form: the two refused drops must leave the folder at /home/u/, where the second
// row put it. They are refused silently, with neither a label change nor an error box. The folder
// row needs a real folder on disk to be recognised as one.
TEST_F(TarvoFormTest, DroppedFileGoesIntoTheGroupsPathFieldAsAConfirmedChoice) {
  TempDir folder;
  const struct {
    const char* name;
    void (TarvoForm::*drop)(std::string_view) noexcept;
    std::string path;
    Log expected;
    std::string folder;
  } rows[] = {
      {"on GroupBox1", &TarvoForm::GroupBox1DropFile, "/图片/logo.bin",
       {"Edit1 := /图片/logo.bin", "Label4 = "}, "/图片/"},
      {"on GroupBox2", &TarvoForm::GroupBox2DropFile, "/home/u/界面.bmp",
       {"Edit4 := /home/u/界面.bmp", "Label6 = "}, "/home/u/"},
      {"a folder is no file", &TarvoForm::GroupBox1DropFile, folder.path(), {}, "/home/u/"},
      {"a path longer than the system takes", &TarvoForm::GroupBox1DropFile, "/" + std::string(40000, 'a'), {},
       "/home/u/"},
  };
  for (const auto& row : rows) {
    ShowEarlierOutcomes();
    (form.*row.drop)(row.path);
    EXPECT_EQ(log, row.expected) << row.name;
    EXPECT_EQ(form.Folder(), row.folder) << row.name;
  }
  EXPECT_EQ(view.Text(Field::kRawPixelPath), "/图片/logo.bin");
  EXPECT_EQ(view.Text(Field::kBmpPath), "/home/u/界面.bmp");
  // The dialog opens on the file dropped last.
  log.clear();
  dialog.WillAnswer(std::nullopt);
  form.Button1Click();
  // Edit1 holds /图片/logo.bin at this point, yet the dialog opens on the later drop into the other
  // group. Cancelling adds no entry, so the dialog's own is the last in the log.
  EXPECT_EQ(log.back(), "execute BIN文件|*.bin with /home/u/界面.bmp");
  // Dropping the file the field holds changes no text, so the label stays.
  ShowEarlierOutcomes();
  form.GroupBox2DropFile("/home/u/界面.bmp");
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(view.Status(StatusLabel::kRemoveHeader), kDone6);
}

TEST_F(TarvoFormTest, AFailureOutsideTheConversionsEndsInTheErrorBoxToo) {
  // The two codes take different paths: 7 throws a std::runtime_error, whose message reaches the
  // box with a full stop added, while 0 throws a plain int, which has no message and gives
  // "Unknown error." The handlers are noexcept, so an exception that got out of one would end the
  // test program.
  dialog.throwCode = 7;
  form.Button1Click();
  dialog.throwCode = 0;  // not even a std::exception
  form.Button3Click();
  EXPECT_EQ(log, (Log{"Label4 = ", "execute BIN文件|*.bin with ", "box [tarvo-bmp] dialog failed 7.", "Label6 = ",
                      "execute BMP文件|*.BMP|PNG文件|*.png with ", "box [tarvo-bmp] Unknown error."}));
}

// The files the program is started with, relative ones found from where it
// started; the folder follows the last one taken.
TEST(TarvoFormOpenFilesTest, EachFileGoesIntoTheGroupItsExtensionNames) {
  TempDir start;
  // A folder with a matching extension, so that the extension alone cannot be the reason it is
  // refused.
  MakeFolder(start / "sub.bin");
  const std::string s = start.path() + kSeparator;  // a file's folder, with its delimiter
  // The form reports its start folder exactly as given until a file is taken, so this has no
  // delimiter at the end, unlike s.
  const std::string& unmoved = start.path();
#ifdef _WIN32
  const std::string root = start.path().substr(0, 2);  // a path from the root is on the start folder's drive
#else
  const std::string root;
#endif
  // Most of these files do not exist, and they are taken all the same. In "relative ones in two
  // folders", x.bin first moves the folder to pics, yet y.bmp is still found directly under the
  // start folder, and the folder then moves back there. "/a/bin" has no extension, so it is
  // ignored although its name is bin.
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string edit1, edit4, folder;
  } rows[] = {
      {"one .bin", {"/pics/logo.bin"}, root + "/pics/logo.bin", "", root + "/pics/"},
      {"one .BMP, relative", {"Art.BMP"}, "", s + "Art.BMP", s},
      {"one .PNG, which remove header reads too", {"/pics/logo.PNG"}, "", root + "/pics/logo.PNG", root + "/pics/"},
      // each relative one from the start folder, not from the folder of the one before
      {"relative ones in two folders",
       {std::string("pics") + kSeparator + "x.bin", "y.bmp"},
       s + "pics" + kSeparator + "x.bin",
       s + "y.bmp",
       s},
      {"relative ones, the other way round",
       {"y.bmp", std::string("pics") + kSeparator + "x.bin"},
       s + "pics" + kSeparator + "x.bin",
       s + "y.bmp",
       s + "pics" + kSeparator},
      {"both", {"/a/x.bin", "/b/y.bmp"}, root + "/a/x.bin", root + "/b/y.bmp", root + "/b/"},
      {"two of a kind: the last wins", {"/a/x.bin", "/c/z.Bin"}, root + "/c/z.Bin", "", root + "/c/"},
      {"an unknown extension", {"/a/notes.txt", "/a/bin"}, "", "", unmoved},
      {"a folder", {"sub.bin"}, "", "", unmoved},
      {"a missing file is taken, as the dialog takes a typed name", {"missing.bin"}, s + "missing.bin", "", s},
      {"none", {}, "", "", unmoved},
  };
  for (const auto& row : rows) {
    Log log;
    FakeView view(log);
    FakeDialog dialog(log);
    // Built anew for each row, so that fields and folder start out untouched and an empty expected
    // text means that nothing was taken.
    TarvoForm form(view, dialog, "tarvo-bmp", start.path());
    view.Attach(form);
    form.OpenFiles(row.arguments);
    EXPECT_EQ(view.Text(Field::kRawPixelPath), row.edit1) << row.name;
    EXPECT_EQ(view.Text(Field::kBmpPath), row.edit4) << row.name;
    EXPECT_EQ(form.Folder(), row.folder) << row.name;
  }
}

// The conversion buttons run on real files: inputs in in/, outputs where
// the form's folder is, out/ to start with. The process's current
// directory is never changed.
class TarvoFormConversionTest : public ::testing::Test {
 protected:
  // Out("") yields the out folder with its delimiter, which becomes the form's start folder. It
  // reads work, so work must be declared before form. The folders themselves are made afterwards,
  // in time for the first conversion.
  TarvoFormConversionTest()
      : startDirectory(std::filesystem::current_path()), view(log), dialog(log),
        form(view, dialog, "tarvo-bmp", Out("")) {
    view.Attach(form);
    MakeFolder(work / "in");
    MakeFolder(work / "out");
  }
  // Runs after each conversion test, so a conversion that changed the current directory and did
  // not restore it fails the test that ran it.
  ~TarvoFormConversionTest() override { EXPECT_EQ(std::filesystem::current_path(), startDirectory); }

  std::string In(const std::string& name) const { return work.path() + kSeparator + "in" + kSeparator + name; }
  std::string Out(const std::string& name) const { return work.path() + kSeparator + "out" + kSeparator + name; }
  void ShowEarlierOutcomes() {
    view.SetStatus(StatusLabel::kAddHeader, kDone4);
    view.SetStatus(StatusLabel::kRemoveHeader, kDone6);
    log.clear();
  }

  // Declared first so that the path is ready when form is initialised.
  TempDir work;
  std::filesystem::path startDirectory;
  Log log;
  FakeView view;
  FakeDialog dialog;
  TarvoForm form;
};

// The file holds 6 pixels of 4 bytes, 24 in all. 2 x 3, 3 x 2 and $6 x 1 each need 6 pixels and
// succeed, while 3 x 3 needs 9 and gives the mismatch text. Each row has its own file name, so an
// output left by an earlier row cannot be taken for this one's.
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
    const std::string pixels = MarkedPixels(6, 3);
    WriteFile(In(row.input), pixels);
    view.Type(Field::kRawPixelPath, In(row.input));
    view.Type(Field::kWidth, row.width);
    view.Type(Field::kHeight, row.height);
    view.SetStatus(StatusLabel::kRemoveHeader, kDone6);
    // Typing logs the texts and the label clearings of the change handlers, which would hide what
    // the button does.
    log.clear();
    form.Button2Click();
    // A single entry: the button sets the outcome without clearing the label first.
    EXPECT_EQ(log, Log{"Label4 = " + row.status}) << row.name;
    // Drops the three letters of "bin" but keeps the dot, so pic.bin becomes pic.bmp, in out/
    // although the input is in in/.
    const std::string output = Out(row.input.substr(0, row.input.size() - 3) + "bmp");
    if (row.status == kMismatch) {
      EXPECT_FALSE(FileExists(output)) << row.name;
      continue;
    }
    const std::string bytes = ReadFile(output);
    // 54 header bytes, 24 pixel bytes and 2 more at the end make 80. This one is an ASSERT because
    // the checks below read at fixed offsets, which a shorter file might not have.
    ASSERT_EQ(bytes.size(), 54 + pixels.size() + 2) << row.name;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << row.name;
    EXPECT_EQ(Int32At(bytes, 18), row.widthValue) << row.name;
    EXPECT_EQ(Int32At(bytes, 22), -row.heightValue) << row.name;  // negative: rows top to bottom
    EXPECT_EQ(bytes.substr(54, pixels.size()), pixels) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kRemoveHeader), kDone6) << row.name;
  }
}

// The replacement has three different bytes, so a mix-up in their order would show in the output,
// which a colour such as FEFEFE could not reveal.
TEST_F(TarvoFormConversionTest, Button4RemovesTheHeaderRecolouringOnlyWhenCheckBox1IsChecked) {
  const std::string pixels = MarkedPixels(6, 3);
  WriteFile(In("art.bmp"), AsAddHeaderWrites(6, 1, pixels));
  view.Type(Field::kBmpPath, In("art.bmp"));
  view.Type(Field::kReplacementColour, "0102FF");
  const std::string recoloured = Recoloured(pixels, "\xFE\xFE\xFE", "\x01\x02\xFF");
  // Makes sure the picture contains the colour to find; otherwise both passes below would expect
  // the same bytes and the check box would go untested.
  ASSERT_NE(recoloured, pixels);

  for (const bool checked : {false, true}) {
    // Set directly, without CheckBox1Click, so no label is cleared. Both passes write the same
    // art.bin, the second replacing the first.
    view.checked = checked;
    view.SetStatus(StatusLabel::kAddHeader, kDone4);
    log.clear();
    form.Button4Click();
    EXPECT_EQ(log, Log{"Label6 = " + kDone6}) << checked;
    EXPECT_EQ(ReadFile(Out("art.bin")), checked ? recoloured : pixels) << checked;
    EXPECT_EQ(view.Status(StatusLabel::kAddHeader), kDone4) << checked;
  }
  // The colour to find comes from Edit5.
  view.Type(Field::kFindColour, "0102FF");
  // The box is still checked from the last pass, and art.bin holds the recoloured pixels. The
  // input is art.bmp again, not that output, so the file must be rewritten with the original
  // pixels.
  view.Type(Field::kReplacementColour, "FEFEFE");
  form.Button4Click();
  EXPECT_EQ(ReadFile(Out("art.bin")), pixels);
}

// Outputs go to the folder of the file chosen last in either group; a
// relative path typed into a field is found there too, and a path typed
// moves nothing.
TEST_F(TarvoFormConversionTest, OutputsLandInTheFolderOfTheFileChosenLast) {
  const std::string pixels = MarkedPixels(6, 1);
  WriteFile(In("pic.bin"), pixels);
  // This name exists in out/ alone, so the conversion can succeed only if a relative path is
  // looked up in the form's folder.
  WriteFile(Out("typed.bin"), pixels);
  view.Type(Field::kWidth, "6");
  view.Type(Field::kHeight, "1");

  view.Type(Field::kRawPixelPath, "typed.bin");  // found in the start folder
  form.Button2Click();
  EXPECT_EQ(ReadFile(Out("typed.bmp")), AsAddHeaderWrites(6, 1, pixels));

  dialog.WillAnswer(In("pic.bin"));
  form.Button1Click();
  // The dialog's choice moves the folder from out/ to in/, so the next output lands beside its
  // input.
  EXPECT_EQ(form.Folder(), work.path() + kSeparator + "in" + kSeparator);
  form.Button2Click();
  EXPECT_TRUE(FileExists(In("pic.bmp")));

  // A BMP file chosen in out/ moves the folder for both groups.
  dialog.WillAnswer(Out("typed.bmp"));
  // typed.bmp is the output of the first conversion above, so this step depends on that one having
  // run.
  form.Button3Click();
  view.Type(Field::kRawPixelPath, In("pic.bin"));
  // Removes the output of the earlier click; the later check that in/ has no pic.bmp would fail on
  // that leftover.
  std::filesystem::remove(std::filesystem::u8path(In("pic.bmp")));
  form.Button2Click();
  EXPECT_TRUE(FileExists(Out("pic.bmp")));
  EXPECT_FALSE(FileExists(In("pic.bmp")));
  // Converts typed.bmp back. The check box is unchecked, so the pixels must come out as they went
  // in.
  form.Button4Click();
  EXPECT_EQ(ReadFile(Out("typed.bin")), pixels);
}

TEST_F(TarvoFormConversionTest, FailuresEndInTheErrorBoxAndLeaveTheLabels) {
  const std::string pixels = MarkedPixels(6, 3);
  WriteFile(In("pic.bin"), pixels);
  WriteFile(In("art.bmp"), AsAddHeaderWrites(6, 1, pixels));
  // Each row has one thing wrong. The missing raw pixel file goes with 2 x 3, which would fit 6
  // pixels, so the size is not at fault. The colour message names '$XX' rather than the whole
  // text: the digits are converted in pairs with a $ in front, and in FEFEXX the last pair fails.
  const struct {
    const char* name;
    Handler handler;
    std::string edit1, edit2, edit4, edit5;
    std::string box;
  } rows[] = {
      {"width not an integer", &TarvoForm::Button2Click, In("pic.bin"), "abc", "", "FEFEFE",
       "'abc' is not a valid integer value."},
      {"missing raw pixel file", &TarvoForm::Button2Click, In("none.bin"), "2", "", "FEFEFE", "File not found."},
      {"colour not hexadecimal", &TarvoForm::Button4Click, "", "293", In("art.bmp"), "FEFEXX",
       "'$XX' is not a valid integer value."},
      {"missing BMP file", &TarvoForm::Button4Click, "", "293", In("none.bmp"), "FEFEFE", "File not found."},
  };
  // Recolouring has to be on for the colour in Edit5 to matter to the Button4 rows.
  view.checked = true;
  for (const auto& row : rows) {
    // All the fields that differ are typed again for each row, so no bad value carries over from
    // the one before. This comes before the labels are filled, since the change handlers would
    // clear them.
    view.Type(Field::kRawPixelPath, row.edit1);
    view.Type(Field::kWidth, row.edit2);
    view.Type(Field::kHeight, "3");
    view.Type(Field::kBmpPath, row.edit4);
    view.Type(Field::kFindColour, row.edit5);
    ShowEarlierOutcomes();
    (form.*row.handler)();
    // The box is the only entry, so a failed conversion touches neither label, and the outcome
    // shown earlier stays in place.
    EXPECT_EQ(log, Log{"box [tarvo-bmp] " + row.box}) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kAddHeader), kDone4) << row.name;
    EXPECT_EQ(view.Status(StatusLabel::kRemoveHeader), kDone6) << row.name;
  }
}

}  // namespace
}  // namespace tarvo::testing
