/*
 * Reads the backend's answer about a team's stage plan into a StagePlanView, and supplies the
 * status keys and labels, a tolerant list reader and a race time label. The two ids decide whether
 * there is a view at all. A draft or published plan that is not an object stays none without
 * refusing the view.
 */
#include "app/features/race_plan/models/stage_plan_view.h"

#include "app/core/utils/json_readers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor {

namespace {

// Both arrays follow the order of PlanStatus, which is used as their index. A new status needs an
// entry at the same position in each.
constexpr const char* kKeys[] = {"none", "draft", "ready", "published"};
constexpr const char* kLabels[] = {"Not started", "Draft", "Ready for review", "Published"};

}  // namespace

QString planStatusKey(PlanStatus status) { return QString::fromLatin1(kKeys[int(status)]); }
QString planStatusLabel(PlanStatus status) { return QString::fromLatin1(kLabels[int(status)]); }

// The index of the matching key becomes the status: "ready" is found at 2, which is
// PlanStatus::ready. The match is case-sensitive, so "Ready" gives none.
PlanStatus planStatusParse(const QJsonValue& value) {
  if (value.isString())
    for (int i = 0; i < int(std::size(kKeys)); ++i)
      if (value.toString() == QLatin1String(kKeys[i])) return PlanStatus(i);
  return PlanStatus::none;
}

std::optional<StagePlanView> StagePlanView::fromJson(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject o = value.toObject();
  const std::optional<QString> stageId = readNonBlankString(o.value("stage_id"));
  const std::optional<QString> teamId = readNonBlankString(o.value("team_id"));
  if (!stageId || !teamId) return std::nullopt;
  const QJsonObject caps = o.value("caps").toObject();
  StagePlanView view;
  view.stageId = *stageId;
  view.teamId = *teamId;
  view.teamName = readNonBlankString(o.value("team_name")).value_or(QStringLiteral("Your team"));
  // A missing key is undefined and not false, so the team counts as racing unless the answer says
  // otherwise.
  view.races = o.value("races") != QJsonValue(false);
  view.status = planStatusParse(o.value("status"));
  view.draft = RacePlan::fromJson(o.value("draft"));
  view.published = RacePlan::fromJson(o.value("published"));
  view.publishedAt = readDateTime(o.value("published_at"));
  view.updatedAt = readDateTime(o.value("updated_at"));
  // The text is kept only when the date could be read, so updatedAt and updatedAtText are either
  // both set or both none.
  if (view.updatedAt) view.updatedAtText = o.value("updated_at").toString();
  view.updatedBy = readNonBlankString(o.value("updated_by"));
  view.publishedBy = readNonBlankString(o.value("published_by"));
  view.dirty = readStrictBool(o.value("dirty"));
  view.canReadDraft = readStrictBool(caps.value("read_draft"));
  view.canEdit = readStrictBool(caps.value("edit"));
  view.canPublish = readStrictBool(caps.value("publish"));
  view.closed = readNonBlankString(o.value("closed"));
  for (const QJsonValue& writer : readListOrEmpty(o.value("writers")))
    if (std::optional<QString> name = readNonBlankString(writer)) view.writers.append(*name);
  view.notified = readIntLoose(o.value("notified"));
  view.gate = readNonBlankString(o.value("gate"));
  // Anything but a JSON boolean leaves this none, so unlike "races" an absent answer stays
  // distinct from true and false.
  if (o.value("announced").isBool()) view.announced = o.value("announced").toBool();
  return view;
}

QJsonArray readListOrEmpty(const QJsonValue& value) { return value.isArray() ? value.toArray() : QJsonArray(); }

// Milliseconds are cut off, not rounded. 3,725,900 ms gives a total of 3725 s, so 1 hour, 62 % 60
// = 2 minutes and 5 seconds: "1:02:05". 65,000 ms has no hours and gives "1:05", its minutes
// unpadded.
QString raceTimeLabel(qint64 ms) {
  const qint64 total = ms / 1000;
  const qint64 hours = total / 3600;
  const qint64 minutes = (total / 60) % 60;
  const qint64 seconds = total % 60;
  const QString ss = QString::number(seconds).rightJustified(2, QLatin1Char('0'));
  if (hours == 0) return QString::number(minutes) + QLatin1Char(':') + ss;
  return QString::number(hours) + QLatin1Char(':') + QString::number(minutes).rightJustified(2, QLatin1Char('0')) +
         QLatin1Char(':') + ss;
}

}  // namespace qor
