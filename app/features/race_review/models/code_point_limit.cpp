/*
 * Measures text in Unicode code points and cuts it to a limit without splitting a grapheme.
 */
#include "app/features/race_review/models/code_point_limit.h"

#include <QTextBoundaryFinder>

namespace qor {

qsizetype codePointCount(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // An unpaired surrogate is not skipped over and counts as one.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

QString limitCodePoints(const QString& text, qsizetype limit) {
  if (codePointCount(text) <= limit) return text;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  qsizetype kept = 0;
  qsizetype count = 0;
  qsizetype start = 0;
  while (true) {
    const qsizetype end = graphemes.toNextBoundary();
    if (end < 0) break;
    const qsizetype points = codePointCount(text.mid(start, end - start));
    // With a limit of 3, "ab" plus a two-point flag keeps "ab", because 2 + 2 is over.
    if (count + points > limit) break;
    count += points;
    kept = end;
    start = end;
  }
  return text.left(kept);
}

}  // namespace qor
