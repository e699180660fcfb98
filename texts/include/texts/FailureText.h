// The words of every failure, as the error box and the command line show
// them: the messages of the result codes, the integer parser's message and
// the refusals', all in one place.
#pragma once

#include <string>
#include <string_view>

#include "tarvo/Failure.h"

namespace tarvo {

// The English message of a file operation's result code ("File not found",
// "I/O error 32").
std::string IoErrorMessage(int code);

// Who shows a message: the command line can name its options.
enum class Audience { kWindow, kCommandLine };

// A failure's message, without the period the error box adds.
std::string FailureMessage(const Failure& failure, Audience audience = Audience::kWindow);

// The text a failure is shown with: the message, plus one "." when its last
// byte sorts after "." (so "File not found" gets one, "Done." and "(x)" none).
std::string ErrorBoxText(std::string_view message);

// The error box's text for the exception being handled; call it only inside
// a catch block. Any other exception than a Failure (memory running out)
// shows its own description.
std::string CurrentExceptionText(Audience audience = Audience::kWindow);

}  // namespace tarvo
