/*
 * Turns a self-test payload into a press record, cutting the label on character boundaries and
 * measuring the lag.
 */
#include "app/features/race_radio/models/deck_test_press.h"

#include "app/features/race_calls/race_calls_api.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace qor {

QString deckLeadingGraphemes(const QString& text, int count) {
  // Sizes count UTF-16 units, and a character takes at least one, so a text this short needs no
  // cutting.
  if (text.size() <= count) return text;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int taken = 0; taken < count; ++taken) {
    const qsizetype next = finder.toNextBoundary();
    // The text ran out first: 70 units may be only 40 characters.
    if (next < 0) return text;
    end = next;
  }
  return text.left(end);
}

std::optional<DeckTestPress> DeckTestPress::fromPayload(const QJsonObject& payload, const QDateTime& now) {
  const QJsonValue label = payload.value(QStringLiteral("label"));
  if (!label.isString() || label.toString().trimmed().isEmpty()) return std::nullopt;
  const QJsonValue rid = payload.value(QStringLiteral("rid"));
  // A missing or null id is fine, but one of another type rejects the whole payload.
  if (!rid.isUndefined() && !rid.isNull() && !rid.isString()) return std::nullopt;
  DeckTestPress press;
  press.label = deckLeadingGraphemes(label.toString(), kDeckTestLabelMax);
  press.receivedAt = now.toUTC();
  if (const std::optional<QDateTime> at = deckEventTime(payload.value(QStringLiteral("at"))))
    press.lagMs = std::max<qint64>(0, at->msecsTo(press.receivedAt));
  if (rid.isString()) press.rid = rid.toString();
  return press;
}

}  // namespace qor
