// The Windows file layer: the system's own codes for what users meet (a file
// held by another program, a missing folder, names Windows cannot hold,
// read-only files and folders), file identity, and the conversions on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tarvo/AddHeader.h"
#include "bmp/BmpLayout.h"
#include "ConversionRun.h"
#include "FailureOf.h"
#include "tarvo/Failure.h"
#include "files/FileObject.h"
#include "files/FileSystem.h"
#include "tarvo/RemoveHeader.h"
#include "TestFiles.h"
#include "files/WidePath.h"
#include "texts/WideText.h"
#include "HeldFiles.h"

namespace tarvo {
namespace {

using namespace tarvo::testing;
using Strings = std::vector<std::string>;

// The system error codes these cases meet, as GetLastError gives them.
constexpr int kFileNotFound = 2;       // ERROR_FILE_NOT_FOUND
constexpr int kPathNotFound = 3;       // ERROR_PATH_NOT_FOUND
constexpr int kAccessDenied = 5;       // ERROR_ACCESS_DENIED
constexpr int kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
constexpr int kInvalidName = 123;      // ERROR_INVALID_NAME

class FileObjectWin32Test : public ::testing::Test {
 protected:
  TempDir dir;
  CurrentDirectory here{dir.path()};
};

TEST_F(FileObjectWin32Test, OpeningAndCreatingGiveTheSystemsCodes) {
  WriteFile("plain.bin", "x");
  std::filesystem::create_directory("folder.bin");
  struct Row {
    std::string path;
    int openCode, createCode;
  };
  const Row rows[] = {
      {"missing.bin", kFileNotFound, 0},
      {"no-such-folder\\a.bin", kPathNotFound, kPathNotFound},
      {"no-such-folder/a.bin", kPathNotFound, kPathNotFound},
      {"plain.bin\\a.bin", kPathNotFound, kPathNotFound},
      {"folder.bin", kAccessDenied, kAccessDenied},
      // pasted quotes stay part of the name, and no name may hold them
      {"\"C:\\x.bin\"", kInvalidName, kInvalidName},
      {"a<b.bin", kInvalidName, kInvalidName},
      {"a|b", kInvalidName, kInvalidName},
      // what no UTF-16 name can be: a zero byte, bytes that are not UTF-8
      {std::string("plain.bin\0x", 11), kInvalidName, kInvalidName},
      {"bad\xFF.bin", kInvalidName, kInvalidName},
  };
  for (const Row& row : rows) {
    FileObject reading(row.path);
    EXPECT_EQ(CodeOf([&] { reading.OpenForReading(); }), row.openCode) << row.path;
    EXPECT_FALSE(reading.IsOpen());
    FileObject writing(row.path);
    EXPECT_EQ(CodeOf([&] { writing.Create(); }), row.createCode) << row.path;
    if (writing.IsOpen()) writing.Close();
  }
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"folder.bin", "missing.bin", "plain.bin"}));
}

TEST_F(FileObjectWin32Test, AFileHeldWithoutSharingIsErrorThirtyTwo) {
  WriteFile("p.bin", SomeBytes(8));
  WriteFile("p.bmp", "earlier");
  {
    const HeldFile held("p.bin", GENERIC_READ, 0);
    FileObject file("p.bin");
    EXPECT_EQ(CodeOf([&] { file.OpenForReading(); }), kSharingViolation);
    EXPECT_EQ(RunAddHeader({"p.bin", "2", "1"}).failure, IoFailure(kSharingViolation));
  }
  {
    // another program that shares reading and writing does not stand in the way
    const HeldFile held("p.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(RunAddHeader({"p.bin", "2", "1"}).failure, std::nullopt);
  }
  WriteFile("q.bmp", BmpHeader(2, 1, 8) + SomeBytes(8) + Bytes({0, 0}));
  WriteFile("q.bin", "earlier");
  {
    // the output name held without sharing: refused before converting, kept
    const HeldFile held("q.bin", GENERIC_READ, 0);
    EXPECT_EQ(RunRemoveHeader({"q.bmp", false, "", ""}).failure, IoFailure(kSharingViolation));
  }
  EXPECT_EQ(ReadFile("q.bin"), "earlier");
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"p.bin", "p.bmp", "q.bin", "q.bmp"}));
}

TEST_F(FileObjectWin32Test, IdentitySeesHardLinksAndOtherSpellings) {
  std::filesystem::create_directory("sub");
  WriteFile("sub\\a.bin", "abc");
  WriteFile("sub\\b.bin", "abc");
  std::filesystem::create_hard_link("sub\\a.bin", "hard.bin");
  FileObject file("sub\\a.bin");
  file.OpenForReading();
  for (const std::string& spelling : std::initializer_list<std::string>{"hard.bin", "SUB\\A.BIN", "sub/a.bin", ".\\sub\\..\\sub\\.\\a.bin", dir.path() + "\\sub\\a.bin"}) {
    EXPECT_EQ(file.Identity(), IdentityOfPath(spelling)) << spelling;
  }
  EXPECT_NE(file.Identity(), IdentityOfPath("sub\\b.bin"));
  EXPECT_EQ(IdentityOfPath("sub\\missing.bin"), std::nullopt);
  file.Close();

  // so neither conversion writes over its own input under another name
  const std::string picture = BmpHeader(25, 1, 100) + SomeBytes(100) + Bytes({0, 0});
  WriteFile("self.bin", picture);
  struct Row {
    std::string input, outputFolder, output;  // output: the path the refusal names
  };
  const Row rows[] = {{"SELF.BIN", "", "SELF.bin"}, {"self.bin", ".", ".\\self.bin"},
                      {"sub\\..\\self.bin", "sub\\..", "sub\\..\\self.bin"}};
  for (const Row& row : rows) {
    EXPECT_EQ(RunRemoveHeader({row.input, false, "", ""}, row.outputFolder).failure,
              Refused(Refusal::kOutputIsInput, row.output))
        << row.input;
  }
  EXPECT_EQ(ReadFile("self.bin"), picture);
  WriteFile("pic.bin", SomeBytes(8));
  std::filesystem::create_hard_link("pic.bin", "sub\\pic.bmp");
  EXPECT_EQ(RunAddHeader({"pic.bin", "2", "1"}, "sub").failure, Refused(Refusal::kOutputIsInput, "sub\\pic.bmp"));
  EXPECT_EQ(ReadFile("pic.bin"), SomeBytes(8));
}

TEST_F(FileObjectWin32Test, ReadOnlyInputsConvertAndReadOnlyOutputsAreAccessDenied) {
  if (WritesReadOnlyFiles(dir.path())) {
    GTEST_SKIP() << "this process writes read-only files (Wine running as root): run the tests as an "
                    "ordinary user";
  }
  const std::string pixels = SomeBytes(8);
  WriteFile("in.bmp", BmpHeader(2, 1, 8) + pixels + Bytes({0, 0}));
  SetAttributes("in.bmp", FILE_ATTRIBUTE_READONLY);
  std::filesystem::create_directory("out");
  MakeReadOnlyFolder("locked");
  struct Row {
    std::string name;
    DWORD attributes;  // of the file at the output name
    std::string folder;
    std::optional<FailureValue> failure;
  };
  const Row rows[] = {
      {"a read-only input converts", 0, "out", std::nullopt},
      {"read-only output", FILE_ATTRIBUTE_READONLY, "out", IoFailure(kAccessDenied)},
      {"hidden output", FILE_ATTRIBUTE_HIDDEN, "out", IoFailure(kAccessDenied)},
      {"system output", FILE_ATTRIBUTE_SYSTEM, "out", IoFailure(kAccessDenied)},
      {"an output folder nobody may write", 0, "locked", IoFailure(kAccessDenied)},
  };
  for (const Row& row : rows) {
    const std::string output = row.folder + "\\in.bin";
    if (row.attributes != 0) {
      WriteFile(output, "earlier");
      SetAttributes(output, row.attributes);
    }
    EXPECT_EQ(RunRemoveHeader({"in.bmp", false, "", ""}, row.folder).failure, row.failure) << row.name;
    if (!row.failure) {
      EXPECT_EQ(ReadFile(output), pixels) << row.name;
    } else if (row.attributes != 0) {
      EXPECT_EQ(ReadFile(output), "earlier") << row.name;
    }
    EXPECT_EQ(OpenFileCount(), 0u) << "a file left open after " << row.name;
    if (FileExists(output)) {
      SetAttributes(output, FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove(output);
    }
  }
  EXPECT_EQ(FolderEntries(dir / "locked"), Strings{});

  FileObject overReadOnly("in.bmp");
  EXPECT_EQ(CodeOf([&] { overReadOnly.Create(); }), kAccessDenied);
  EXPECT_EQ(ReadFile("in.bmp"), BmpHeader(2, 1, 8) + pixels + Bytes({0, 0}));
}

TEST_F(FileObjectWin32Test, APipeReadsToItsEndButCannotSeek) {
  const std::wstring name = L"\\\\.\\pipe\\tarvo-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                           4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  const std::string content = SomeBytes(10000);
  std::thread writer([&] {
    // the reader may have connected already
    if (::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED) {
      DWORD written = 0;
      ::WriteFile(server, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    }
    ::CloseHandle(server);  // the reader then sees the end
  });
  FileObject pipe(Utf8FromWide(name));
  pipe.OpenForReading();
  EXPECT_FALSE(pipe.Seekable());
  std::string got;
  char buffer[3000];
  for (std::size_t count; (count = pipe.BlockRead(buffer, sizeof buffer)) > 0;) got.append(buffer, count);
  pipe.Close();
  writer.join();
  EXPECT_TRUE(got == content) << got.size() << " bytes";

  WriteFile("disk.bin", content);
  FileObject disk("disk.bin");
  disk.OpenForReading();
  EXPECT_TRUE(disk.Seekable());
  // a read at an offset leaves the position of the next block read alone
  EXPECT_EQ(disk.BlockReadAt(buffer, 10, 9995), 5u);
  EXPECT_EQ(std::string(buffer, 5), content.substr(9995));
  EXPECT_EQ(disk.BlockReadAt(buffer, 10, 20000), 0u);
  EXPECT_EQ(disk.BlockRead(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), content.substr(0, 4));
  disk.Close();
}

TEST_F(FileObjectWin32Test, AnOutputReplacesTheEarlierFileWholeAndOnlyAfterSuccess) {
  WriteFile("p.bin", SomeBytes(16));
  WriteFile("p.bmp", SomeBytes(5000));
  ASSERT_EQ(RunAddHeader({"p.bin", "2", "2"}).failure, std::nullopt);
  EXPECT_EQ(ReadFile("p.bmp"), BmpHeader(2, 2, 16) + SomeBytes(16) + Bytes({0, 0}));

  // a bad colour found part-way leaves the earlier file and nothing beside it
  WriteFile("p.bin", "earlier");
  EXPECT_EQ(RunRemoveHeader({"p.bmp", true, "FEFEFG", "FF00FF"}).failure, NotAnInteger("$FG"));
  EXPECT_EQ(ReadFile("p.bin"), "earlier");
  EXPECT_EQ(FolderEntries(dir.path()), (Strings{"p.bin", "p.bmp"}));
}

}  // namespace
}  // namespace tarvo
