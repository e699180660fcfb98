#include "files/OutputFile.h"

#include <cstdio>
#include <random>
#include <utility>

#include "tarvo/Failure.h"
#include "tarvo/Paths.h"
#include "tarvo/ResultCodes.h"

namespace tarvo {
namespace {

// Names to try for the temporary file before giving up: each is random, so
// only a folder full of leftovers could take them all.
constexpr int kTemporaryNameAttempts = 100;

// A hidden name that says whose file it is, should one ever be left behind.
std::string TemporaryName(std::mt19937_64& random) {
  char name[40];
  std::snprintf(name, sizeof name, ".tarvo-bmp-%08llx.tmp",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
  return name;
}

}  // namespace

OutputFile::OutputFile(OutputTarget target) : target_(std::move(target)) {}

OutputFile::~OutputFile() {
  if (IsOpen()) Discard();
}

void OutputFile::Create() {
  if (target_.kind == OutputKind::kStream) {
    file_.emplace(target_.path);
    file_->Create();
    return;
  }
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string folder = FolderOf(target_.path);
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    file_.emplace(folder + TemporaryName(random));
    if (file_->CreateNew(target_.permissions)) return;
  }
  file_.reset();
  throw Failure::Refused(Refusal::kNoTemporaryName);
}

void OutputFile::BlockWrite(const void* data, std::size_t count) {
  if (!file_) throw Failure::Io(result::kNotOpen);
  file_->BlockWrite(data, count);
}

bool OutputFile::AppendsInSystemFrom(FileObject& from) {
  if (!file_) throw Failure::Io(result::kNotOpen);
  return file_->AppendsInSystemFrom(from);
}

std::optional<std::uint64_t> OutputFile::AppendInSystem(FileObject& from, std::uint64_t offset,
                                                        std::uint64_t count) {
  if (!file_) throw Failure::Io(result::kNotOpen);
  return file_->AppendInSystem(from, offset, count);
}

void OutputFile::Close() {
  if (!file_) throw Failure::Io(result::kNotOpen);
  if (target_.kind == OutputKind::kStream || !file_->IsOpen()) {
    file_->Close();
    return;
  }
  try {
    file_->Close();
    MoveOver(file_->path(), target_.path);
  } catch (...) {
    RemoveQuietly(file_->path());
    throw;
  }
}

void OutputFile::Discard() noexcept {
  try {
    file_->Close();
  } catch (...) {
    // The file is removed all the same; the failure that led here is the one to report.
  }
  if (target_.kind != OutputKind::kStream) RemoveQuietly(file_->path());
}

}  // namespace tarvo
