#include "StandardStream.h"

#include <algorithm>

#include "texts/WideText.h"

namespace tarvo {
namespace {

// Pending bytes beyond this are written without waiting for a flush.
constexpr std::size_t kFlushThreshold = 4096;

// How many bytes at the end of `text` start a UTF-8 character that is not
// complete yet: they wait for the rest before a console can show them.
std::size_t IncompleteTail(const std::string& text) {
  const std::size_t look = std::min<std::size_t>(3, text.size());
  for (std::size_t back = 1; back <= look; ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

StandardStream::StandardStream(DWORD which) : handle_(::GetStdHandle(which)) {
  DWORD mode = 0;
  console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode);
}

StandardStream::~StandardStream() { Write(true); }

StandardStream::int_type StandardStream::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
  if (pending_.size() >= kFlushThreshold) Write(false);
  return traits_type::not_eof(c);
}

std::streamsize StandardStream::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kFlushThreshold) Write(false);
  return count;
}

int StandardStream::sync() {
  Write(false);
  return 0;
}

// Writes what is pending; a console gets whole characters only, unless `all`.
// A failed write loses the text: there is nowhere left to report it.
void StandardStream::Write(bool all) {
  if (pending_.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
    pending_.clear();
    return;
  }
  if (console_) {
    const std::size_t ready = pending_.size() - (all ? 0 : IncompleteTail(pending_));
    const std::wstring text = WideText(std::string_view(pending_).substr(0, ready));
    DWORD written = 0;
    ::WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    pending_.erase(0, ready);
    return;
  }
  const char* next = pending_.data();
  std::size_t left = pending_.size();
  while (left > 0) {
    DWORD written = 0;
    if (!::WriteFile(handle_, next, static_cast<DWORD>(left), &written, nullptr) || written == 0) break;
    next += written;
    left -= written;
  }
  pending_.clear();
}

}  // namespace tarvo
