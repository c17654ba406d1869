#include "app/features/rules/models/rules_summary.h"

#include "app/core/utils/graphemes.h"
#include "app/features/journey/journey_api.h"

namespace qor {

namespace {

constexpr int kMaxSummary = 110;
constexpr int kCutSummary = 107;

bool endsSentence(QChar c) {
  return c == u'.' || c == u'!' || c == u'?';
}

QString trimmedEnd(QString text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  text.truncate(end);
  return text;
}

}  // namespace

QString rulesTopicSummary(const JourneyTopic& topic) {
  if (topic.points.isEmpty()) return {};
  QString text = QString(topic.points.first()).remove(QStringLiteral("**")).trimmed();
  // The first stop that a blank follows or that ends the text closes the
  // sentence (so "e.g. " closes it too); a stop in front keeps it all.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!endsSentence(text.at(i)) || (i + 1 < text.size() && !text.at(i + 1).isSpace())) continue;
    if (i > 0) text.truncate(i + 1);
    break;
  }
  if (graphemeCount(text) <= kMaxSummary) return text;
  return trimmedEnd(firstGraphemes(text, kCutSummary)) + QStringLiteral("…");
}

QString rulesStepLine(const QString& detail) {
  const qsizetype stop = detail.indexOf(u'.');
  return stop < 0 ? detail : detail.left(stop);
}

}  // namespace qor
