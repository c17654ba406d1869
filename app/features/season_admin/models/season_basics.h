#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// A season as the season builder edits it: name, dates, status and the
// line-up settings every race of the season uses.
struct SeasonBasics {
  std::optional<QString> id;
  QString name;
  std::optional<QDate> startDate;
  std::optional<QDate> endDate;
  QString status = QStringLiteral("registration");
  QString timezone = QStringLiteral("Europe/Copenhagen");
  int lineupSize = 8;
  int reserves = 2;
  int deadlineHours = 24;
  bool lineupScoring = false;
  std::optional<QDateTime> setupAt;
  QJsonObject config;

  // A "seasons" row. Fails (RecordFormatError) on an "id", "name" or
  // "status" that is no text, or a non-blank config "timezone" that is no text.
  static SeasonBasics fromRow(const QJsonObject& row);
  // The six parameters of "fn_admin_save_season".
  QJsonObject toParams() const;

  struct Changes {
    std::optional<QString> name;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<QString> timezone;
    std::optional<int> lineupSize;
    std::optional<int> reserves;
    std::optional<int> deadlineHours;
    std::optional<bool> lineupScoring;
  };
  // Every given value replaces its field; nothing given clears a field.
  SeasonBasics copyWith(const Changes& changes) const;
  // The other season's time zone and line-up settings; name, dates and the rest stay.
  SeasonBasics copySettingsFrom(const SeasonBasics& other) const;
  // The first failing rule's message, or none.
  std::optional<QString> validate() const;
  // The config's "calendar_template" when it is an object.
  std::optional<QJsonObject> calendarTemplate() const;

  bool operator==(const SeasonBasics&) const = default;
};

// The day a date picker of the basics first offers: the current value when
// set; for the start, today; for the end, 60 calendar days after the start,
// or after today without one.
QDate basicsPickerFirstDate(bool end, const SeasonBasics& season, const QDate& today);

// The first day a restart's first race may be on: the calendar day after today.
QDate restartFirstSelectableDay(const QDate& today);

}  // namespace qor
