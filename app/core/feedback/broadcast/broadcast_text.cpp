/*
 * Shortens team names to plate codes and groups the digits of whole numbers, independent of the
 * system locale.
 */
#include "app/core/feedback/broadcast/broadcast_text.h"

namespace qor {

QString broadcastTeamTag(const QString& tagOrName) {
  const QString upper = tagOrName.toUpper();
  // Counted after upper-casing, which can lengthen a text: "Groß" becomes "GROSS", five
  // characters, and is cut to "GRO".
  return graphemeCount(upper) > 4 ? firstGraphemes(upper, 3) : upper;
}

QString thousands(qint64 value) {
  // The magnitude as unsigned, so the smallest qint64 has one too.
  const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
  const QString digits = QString::number(magnitude);
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come form whole groups: in 1234567 at i = 1 (six
    // left) and i = 4 (three left). Testing i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return value < 0 ? QStringLiteral("-") + out : out;
}

}  // namespace qor
