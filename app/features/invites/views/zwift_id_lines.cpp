/*
 * Reads pasted text line by line into distinct IDs, a count of repeats and the lines that hold no
 * ID, and words the preview from that result. Each non-empty line lands in exactly one of the
 * three, which lineCount() relies on.
 */
#include "app/features/invites/views/zwift_id_lines.h"

#include "app/core/utils/graphemes.h"

#include <QRegularExpression>

namespace qor {

ZwiftIdLines parseZwiftIdLines(const QString& text) {
  static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
  // The run must be bounded by a non-digit or the line's edge on both sides: "12 - 1234567" skips
  // 12 and gives 1234567, while eleven digits in a row match nothing.
  static const QRegularExpression idInLine(QStringLiteral("(?:^|[^0-9])([0-9]{4,10})(?:[^0-9]|$)"));
  ZwiftIdLines out;
  for (const QString& piece : text.split(breaks)) {
    const QString line = piece.trimmed();
    if (line.isEmpty()) continue;
    const QRegularExpressionMatch match = idInLine.match(line);
    if (!match.hasMatch()) {
      out.linesWithoutId << firstGraphemes(line, ZwiftIdLines::keptLineLength);
      continue;
    }
    const qint64 id = match.captured(1).toLongLong();  // ten digits fit in 64 bits
    if (out.ids.contains(id))
      ++out.repeated;
    else
      out.ids << id;
  }
  return out;
}

QString zwiftIdLinesSummary(const ZwiftIdLines& lines) {
  if (lines.lineCount() == 0) return {};
  const qsizetype n = lines.ids.size();
  QString out = QStringLiteral("%1 Zwift ID%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
  if (lines.repeated > 0) out += QStringLiteral(" \u00b7 %1 repeated").arg(lines.repeated);
  if (const qsizetype k = lines.linesWithoutId.size(); k > 0)
    out += QStringLiteral(" \u00b7 %1 line%2 without an ID").arg(k).arg(k == 1 ? QString() : QStringLiteral("s"));
  // Repeats and lines without an ID count towards the limit too: 50 lines pass, 51 bring the
  // warning.
  if (lines.tooMany()) out += QStringLiteral(" \u00b7 too many lines (50 at a time)");
  return out;
}

}  // namespace qor
