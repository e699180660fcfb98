// Windows: tarvo-bmp-cli's output streams. Text is UTF-8 inside the program;
// a console shows it as the characters it is (WriteConsoleW, whatever the
// console's code page), and a file or pipe receives the bytes unchanged.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

namespace tarvo {

class StandardStream : public std::streambuf {
 public:
  explicit StandardStream(DWORD which);  // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
  ~StandardStream() override;
  StandardStream(const StandardStream&) = delete;
  StandardStream& operator=(const StandardStream&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Write(bool all);

  HANDLE handle_;
  bool console_;
  std::string pending_;  // bytes not written yet
};

}  // namespace tarvo
