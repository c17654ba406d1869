/*
 * Reads the answers about running stages and words them for the admin. One run of the stage clock
 * becomes a change count with a list of ready-made error lines, a hold answer becomes its overdue
 * count, and stage rows are filtered and sorted down to those still open. The counts, names and
 * statuses kept are read strictly, while entries in the error list are read as far as they go.
 */
#include "app/features/season_admin/models/stage_tick_result.h"

#include "app/core/utils/strict_fields.h"

#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace qor {

namespace {

// A JSON value in its text form: a text as it is, a whole number without a
// fraction, anything else as compact JSON.
QString textForm(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  // The shortest form that reads back the same, so stage 4 prints as "4" and not "4.0".
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Null and the other plain values are spelled out by hand because a QJsonDocument is built from
  // an array or an object only.
  if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// A key set to null counts as absent, the same as a key that is not there.
bool present(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  return !v.isUndefined() && !v.isNull();
}

}  // namespace

StageTickResult StageTickResult::fromJson(const QJsonObject& answer) {
  StageTickResult r;
  // An "errors" that is missing or no list reads as an empty list, and entries that are no objects
  // are skipped.
  for (const QJsonValue& v : answer.value(QStringLiteral("errors")).toArray()) {
    if (!v.isObject()) continue;
    const QJsonObject e = v.toObject();
    // The stage number heads the line when there is one, else the phase. Stage number 4 with the
    // error "no route" gives "Stage 4: no route"; an entry with none of the three keys gives "Tick
    // (unknown): failed".
    const QString head = present(e, "stage_number")
                             ? QString(QStringLiteral("Stage ") + textForm(e.value(QStringLiteral("stage_number"))))
                             : QStringLiteral("Tick (") +
                                   (present(e, "phase") ? textForm(e.value(QStringLiteral("phase")))
                                                        : QStringLiteral("unknown")) +
                                   QStringLiteral(")");
    const QString error = present(e, "error") ? textForm(e.value(QStringLiteral("error"))) : QStringLiteral("failed");
    r.errors.append(head + QStringLiteral(": ") + error);
  }
  r.changed = strict::int32(answer, u"changed", 0);
  return r;
}

QString StageTickResult::message() const {
  // Changes and failures are reported side by side, so a run with 0 changes and one error still
  // starts with the up-to-date text and then adds the failure.
  QString first = changed == 0 ? QStringLiteral("All stage statuses already up to date")
                               : QString::number(changed) + QStringLiteral(" stage change") +
                                     (changed == 1 ? QString() : QStringLiteral("s"));
  if (errors.isEmpty()) return first;
  return first + QStringLiteral(" \u2014 ") + QString::number(errors.size()) + QStringLiteral(" failed: ") +
         errors.join(QStringLiteral("; "));
}

SeasonHoldResult SeasonHoldResult::fromMap(const QJsonObject& answer) {
  SeasonHoldResult r;
  r.overdueStages = strict::int32(answer, u"overdue_stages", 0);
  return r;
}

// Rows are dropped before their number and name are read, so a malformed name in a completed stage
// cannot fail the list. An entry that is no object reads as an empty row and would be kept as
// stage 0; unfinishedStages refuses such entries before it calls this.
QList<UnfinishedStage> UnfinishedStage::fromRows(const QJsonArray& rows) {
  QList<UnfinishedStage> out;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    const QJsonValue status = row.value(QStringLiteral("status"));
    // A missing status does not count as completed: the row stays and is given "upcoming" below.
    if (status.isString() && status.toString() == u"completed") continue;
    if (present(row, "cancelled_at")) continue;
    const QJsonValue noResults = row.value(QStringLiteral("no_results"));
    if (noResults.isBool() && noResults.toBool()) continue;
    UnfinishedStage s;
    s.stageNumber = strict::int32(row, u"stage_number", 0);
    s.name = strict::text(row, u"name", QString());
    s.status = strict::text(row, u"status", QStringLiteral("upcoming"));
    out.append(s);
  }
  // The sort is stable, so stages with the same number, such as several without one that read as
  // 0, keep the order of the rows.
  std::stable_sort(out.begin(), out.end(),
                   [](const UnfinishedStage& a, const UnfinishedStage& b) { return a.stageNumber < b.stageNumber; });
  return out;
}

QString UnfinishedStage::label() const {
  QString text = QStringLiteral("Stage ") + QString::number(stageNumber);
  if (!name.isEmpty()) text += QStringLiteral(" \u00b7 ") + name;
  // `status` is copied first because replace() edits in place and the record must keep the
  // backend's spelling. A status "in_progress" shows as "in progress".
  return text + QStringLiteral(" \u2014 ") + QString(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace qor
