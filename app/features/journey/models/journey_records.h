#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// A step's state as the backend decides it. The order is relied on: the
// status styles and labels are indexed by it.
enum class JourneyStatus { done, next, open, locked, soon, skipped };

// The member whose backend text equals `value`; anything else is open.
JourneyStatus parseJourneyStatus(const QJsonValue& value);
// "Done", "Next", "Open", "Locked", "Coming soon", "Skipped".
QString journeyStatusLabel(JourneyStatus status);

// What the step's tutorial sheet chose; the journey screen acts on it.
enum class JourneySheetChoice { action, rules, skip, unskip };

// What the step's button does: a Zwift ID dialog, or an in-app route from the
// backend (which passes the deep-link allow-list before it is opened).
struct JourneyAction {
  QString kind;
  std::optional<QString> route;

  bool isZwiftDialog() const { return kind == QStringLiteral("zwift_dialog"); }
  // None when the value is no object or its "kind" is no text.
  static std::optional<JourneyAction> fromJson(const QJsonValue& value);
};

struct JourneyStep {
  QString key;
  int chapter = 1;
  int order = 0;
  bool optional = false;
  JourneyStatus status = JourneyStatus::open;
  std::optional<QDateTime> achievedAt;
  std::optional<qint64> progressValue;
  std::optional<qint64> progressTarget;
  std::optional<QString> reason;
  std::optional<QString> hint;
  std::optional<JourneyAction> action;

  // None for no object, a "key" that is no text or a key without content.
  // Throws RecordFormatError when "reason" or "hint" is present and no text.
  static std::optional<JourneyStep> fromJson(const QJsonValue& value);
};

struct JourneyChapter {
  int index = 0;
  int done = 0;
  int total = 0;
  bool complete = false;

  // None for no object or no integer "index".
  static std::optional<JourneyChapter> fromJson(const QJsonValue& value);
};

struct JourneyTrack {
  QString key;
  std::optional<int> currentChapter;
  int chaptersDone = 0;
  int stepsDone = 0;
  int stepsTotal = 0;
  std::optional<QString> attention;
  QList<JourneyChapter> chapters;  // by index
  QList<JourneyStep> steps;        // the backend's order
  std::optional<QString> teamId;
  std::optional<QString> teamName;

  // The steps of one chapter by order; equal orders keep the backend's order.
  QList<JourneyStep> stepsOf(int chapter) const;
  // None for no object or a "track" that is no text. Throws
  // RecordFormatError for a present field of the wrong type (the texts and
  // the lists), which fails the whole answer.
  static std::optional<JourneyTrack> fromJson(const QJsonValue& value);
};

// The signed-in user's journey, as "fn_my_journey" answers it.
struct Journey {
  int milestonesAdded = 0;
  QString primaryTrack = QStringLiteral("rider");
  bool introSeen = true;
  bool banned = false;
  QList<JourneyTrack> tracks;

  // "<track>:<step>" of every done step, over all tracks, in track order.
  QStringList doneKeys() const;
  const JourneyTrack* track(const QString& key) const;
  // Throws RecordFormatError for no object or no "tracks" list.
  static Journey fromJson(const QJsonValue& value);
};

}  // namespace qor
