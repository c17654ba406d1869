#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// The longest key label a press keeps, in user-perceived characters.
inline constexpr int kDeckTestLabelMax = 60;

// One press of a deck key during the self-test, as the deck channel's
// "selftest" event brings it.
struct DeckTestPress {
  QString label;                // 1 to 60 characters, as the plugin sent it
  QDateTime receivedAt;         // when it arrived in the app (UTC)
  std::optional<qint64> lagMs;  // from the press's own time stamp to its arrival, at least 0
  std::optional<QString> rid;   // the press's id, to drop repeats

  // A payload without a text label (or one that is only spaces) gives
  // nothing; a longer label keeps its first 60 characters, never a half of
  // one (an emoji, a letter with its accents). "at" is read as deck event
  // times are; a time ahead of `now` counts as no lag.
  static std::optional<DeckTestPress> fromPayload(const QJsonObject& payload, const QDateTime& now);
};

// The first `count` user-perceived characters of `text`.
QString deckLeadingGraphemes(const QString& text, int count);

}  // namespace qor
