/*
 * Answers with the override held in a function-local static if one is set, otherwise by asking the
 * system anew on each call.
 */
#include "lib/ui/reduce_motion.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qor {

namespace {

// An outer value holding an empty inner one still overrides: the answer is then "not told".
std::optional<std::optional<bool>>& testAnswer() {
  static std::optional<std::optional<bool>> answer;
  return answer;
}

}  // namespace

std::optional<bool> platformReduceMotion() {
  if (testAnswer()) return *testAnswer();
#ifdef Q_OS_WIN
  BOOL animations = TRUE;
  // A failed query falls through to nullopt rather than reporting false.
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return animations == FALSE;
#endif
  return std::nullopt;
}

void setPlatformReduceMotionForTesting(std::optional<std::optional<bool>> answer) {
  testAnswer() = answer;
}

}  // namespace qor
