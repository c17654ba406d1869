/*
 * Cuts and counts UTF-16 text at the grapheme boundaries QTextBoundaryFinder reports, so that a
 * cut falls between whole characters.
 */
#include "app/core/utils/graphemes.h"

#include <QTextBoundaryFinder>

namespace qor {

QString firstGraphemes(const QString& text, int count) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype cut = 0;
  for (int seen = 0; seen < count; ++seen) {
    const qsizetype next = finder.toNextBoundary();
    // The finder gives -1 once no boundary is left, so a text shorter than the count comes back
    // whole.
    if (next <= 0) break;
    cut = next;
  }
  return text.left(cut);
}

QString graphemesWithin(const QString& text, qsizetype maxUnits) {
  if (text.size() <= maxUnits) return text;
  if (maxUnits <= 0) return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(maxUnits);
  if (finder.isAtBoundary()) return text.left(maxUnits);
  // With a limit of 3, a leading flag of four units gives 0 here and so an empty text.
  const qsizetype cut = finder.toPreviousBoundary();
  return text.left(cut > 0 ? cut : 0);
}

int graphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

}  // namespace qor
