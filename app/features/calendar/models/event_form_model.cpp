#include "app/features/calendar/models/event_form_model.h"

#include <QLocale>

namespace qor {

namespace {

QDateTime at(QDate day, int hour) {
  if (hour >= 24) return QDateTime(day.addDays(1), QTime(0, 0), Qt::LocalTime);
  return QDateTime(day, QTime(std::max(0, hour), 0), Qt::LocalTime);
}

}  // namespace

EventFormValues initialEventFormValues(const std::optional<CalendarEvent>& existing,
                                       std::optional<QDate> prefilledDate, std::optional<int> prefilledHour,
                                       std::optional<int> prefilledEndHour, std::optional<QString> linkStageId,
                                       std::optional<QString> linkStageLabel, const QDateTime& now) {
  EventFormValues v;
  if (existing) {
    v.kind = teamEventKinds().contains(existing->kind) ? existing->kind : QStringLiteral("other");
    v.start = existing->startsAt.toLocalTime();
    if (existing->endsAt) v.end = existing->endsAt->toLocalTime();
    v.stageId = existing->stageId;
    v.raceId = existing->raceId;
    v.linkLabel = existing->linkChip();
    return v;
  }
  const QDateTime local = now.toLocalTime();
  const QDate day = prefilledDate.value_or(local.date());
  const int hour = prefilledHour.value_or(local.time().hour());
  v.start = at(day, hour);
  if (!prefilledEndHour || hour >= *prefilledEndHour)
    v.end = v.start.addSecs(3600);
  else
    v.end = at(day, *prefilledEndHour);
  if (linkStageId) {
    v.stageId = linkStageId;
    v.linkLabel = linkStageLabel.value_or(QStringLiteral("This stage"));
  }
  return v;
}

void eventFormMoveToDate(EventFormValues& v, QDate day) {
  const std::optional<qint64> length = v.end ? std::optional(v.start.secsTo(*v.end)) : std::nullopt;
  v.start = QDateTime(day, v.start.time(), Qt::LocalTime);
  if (length) v.end = v.start.addSecs(*length);
}

void eventFormSetTime(EventFormValues& v, QTime time, bool forEnd) {
  const QDateTime picked(v.start.date(), QTime(time.hour(), time.minute()), Qt::LocalTime);
  if (forEnd) {
    // No check here: an end at or before the start stays so, and saving then
    // fails the draft's validation.
    v.end = picked;
    return;
  }
  const std::optional<qint64> length = v.end ? std::optional(v.start.secsTo(*v.end)) : std::nullopt;
  v.start = picked;
  if (length) v.end = v.start.addSecs(*length);
}

EventFormFill eventFormApplyLink(EventFormValues& v, const StageCard& card, const QString& title,
                                 const QString& location) {
  if (card.isStage()) {
    v.stageId = card.id;
    v.raceId.reset();
    v.linkLabel = card.stageNumber ? QStringLiteral("Stage ") + QString::number(*card.stageNumber) : card.name;
  } else {
    v.raceId = card.id;
    v.stageId.reset();
    v.linkLabel = QStringLiteral("Weekday \u00b7 ") + card.name;
  }
  EventFormFill fill;
  if (!title.trimmed().isEmpty()) return fill;
  fill.title = card.title();
  v.kind = QStringLiteral("race");
  v.start = card.startsAt.toLocalTime();
  v.end = v.start.addSecs(estimatedRaceSeconds(card.distanceKm));
  if (location.trimmed().isEmpty() && !card.where().isEmpty())
    fill.location = QStringLiteral("Zwift \u00b7 ") + card.where();
  return fill;
}

TeamEventDraft eventFormDraft(const EventFormValues& v, const QString& title, const QString& location,
                              const QString& description) {
  TeamEventDraft d;
  d.title = title;
  d.location = location;
  d.description = description;
  d.kind = v.kind;
  d.startsAt = v.start;
  d.endsAt = v.end;
  d.stageId = v.stageId;
  d.raceId = v.raceId;
  return d;
}

QString eventFormTimeText(const QTime& time) {
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("h:mm AP"));
}

}  // namespace qor
