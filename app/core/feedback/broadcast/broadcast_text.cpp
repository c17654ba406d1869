#include "app/core/feedback/broadcast/broadcast_text.h"

#include <QTextBoundaryFinder>

namespace qor {

namespace {

int graphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

}  // namespace

QString firstGraphemes(const QString& text, int count) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype cut = 0;
  for (int seen = 0; seen < count; ++seen) {
    const qsizetype next = finder.toNextBoundary();
    if (next <= 0) break;
    cut = next;
  }
  return text.left(cut);
}

QString broadcastTeamTag(const QString& tagOrName) {
  const QString upper = tagOrName.toUpper();
  return graphemeCount(upper) > 4 ? firstGraphemes(upper, 3) : upper;
}

QString thousands(qint64 value) {
  // The magnitude as unsigned, so the smallest qint64 has one too.
  const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
  const QString digits = QString::number(magnitude);
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return value < 0 ? QStringLiteral("-") + out : out;
}

}  // namespace qor
