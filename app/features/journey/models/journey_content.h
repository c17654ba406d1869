#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// The training service whose data the rider may connect.
inline const QString kJourneyTrainingService = QStringLiteral("Intervals.icu");

// The texts of one step the client knows; the backend only says where the
// user stands on it.
struct JourneyStepContent {
  QString key;
  QString track;  // "rider" or "team"
  int chapter = 1;
  QString title;
  QString blurb;
  QString topic;
  QString actionLabel;
  char16_t icon = 0;
};

// One "How it works" topic: its lines are in the journey's light markup.
struct JourneyTopic {
  QString key;
  QString title;
  char16_t icon = 0;
  QStringList points;
};

// The journey's static content: the steps in list order (the rider track's
// first), the topics in the order the rules page lists them, and the names
// of the chapters.
class JourneyContent {
 public:
  static const QList<JourneyStepContent>& steps();
  static const QList<JourneyTopic>& topics();
  static const JourneyStepContent* step(const QString& key);
  static const JourneyTopic* topic(const QString& key);
  // The step's title; an unknown key reads as words ("first_race" → "First race").
  static QString titleFor(const QString& key);
  // The chapter's name on the track (an unknown track uses the rider names);
  // "Chapter <n>" outside 1 to 4.
  static QString chapterName(const QString& track, int index);
  static constexpr int kChapterCount = 4;
};

}  // namespace qor
