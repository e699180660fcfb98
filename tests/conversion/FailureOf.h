// Failures as the core tests see them: the Failure an operation throws, and
// the value a test compares it by (its kind, its code and the text it names),
// with builders for the expected value and printers that name each part, so
// a failing assertion says what happened without a word of the messages.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tarvo/Failure.h"
#include "tarvo/Outcome.h"

namespace tarvo {

// The Failure an operation throws, or none when it succeeds.
template <typename Operation>
std::optional<Failure> FailureOf(Operation&& operation) {
  try {
    operation();
    return std::nullopt;
  } catch (const Failure& failure) {
    return failure;
  }
}

// The result code an operation throws, or 0 when it succeeds.
template <typename Operation>
int CodeOf(Operation&& operation) {
  const std::optional<Failure> failure = FailureOf(operation);
  if (!failure) return 0;
  if (failure->kind() != FailureKind::kIo) throw *failure;
  return failure->code();
}

// The refusal an operation throws, or none when it succeeds.
template <typename Operation>
std::optional<Refusal> RefusalOf(Operation&& operation) {
  const std::optional<Failure> failure = FailureOf(operation);
  if (!failure) return std::nullopt;
  if (failure->kind() != FailureKind::kRefused) throw *failure;
  return failure->refusal();
}

// How a test's failure shows these values: by their names in the code.
void PrintTo(Outcome outcome, std::ostream* out);
void PrintTo(Refusal refusal, std::ostream* out);
void PrintTo(FailureKind kind, std::ostream* out);

namespace testing {

// A failure as a test compares it. What the failure says of a BMP file is
// not part of it: a test that is about one of those facts reads it from the
// Failure (or the conversion's run) itself.
struct FailureValue {
  FailureKind kind = FailureKind::kIo;
  int code = 0;         // kIo: the result code (ResultCodes.h); kRefused: the Refusal
  std::string subject;  // the field or colour text, or the output path, it names; empty if none

  friend bool operator==(const FailureValue&, const FailureValue&) = default;
};

FailureValue ValueOf(const Failure& failure);

// The expected values: a file operation that failed with `code`, a text
// that is no integer, a refusal (with the text or path it names, if any).
FailureValue IoFailure(int code);
FailureValue NotAnInteger(std::string text);
FailureValue Refused(Refusal refusal, std::string subject = {});

// "I/O failure 2 (kFileNotFound)", "not an integer: \"$ZZ\"",
// "refused kOutputIsInput: \"out/self.bin\"".
void PrintTo(const FailureValue& failure, std::ostream* out);

}  // namespace testing
}  // namespace tarvo
