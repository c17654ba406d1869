#include "app/core/zrl/zrl_round_draft.h"

#include "app/core/utils/graphemes.h"

#include <QJsonValue>
#include <QUrl>

#include <cmath>

namespace qor {

namespace {

QJsonValue trimmedOrNull(const QString& text) {
  const QString t = text.trimmed();
  return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

QJsonValue trimmedOrNull(const std::optional<QString>& text) {
  return text ? trimmedOrNull(*text) : QJsonValue(QJsonValue::Null);
}

QJsonValue timeOrNull(const std::optional<QDateTime>& time) {
  return time ? QJsonValue(zrlWireTime(*time)) : QJsonValue(QJsonValue::Null);
}

QJsonValue intOrNull(const std::optional<qint64>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString linkMessage(const QString& what) {
  const QString host = QLatin1String(kWtrlHost);
  return QStringLiteral("The ") + what + QStringLiteral(" must be an https://") + host + QStringLiteral(" or https://www.") +
         host + QStringLiteral(" address");
}

}  // namespace

QString zrlWireTime(const QDateTime& time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

bool isWtrlUrl(const QString& text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  if (url.scheme().toLower() != u"https") return false;
  if (!url.userInfo().isEmpty()) return false;
  const QString host = url.host().toLower();
  const QString wtrl = QLatin1String(kWtrlHost);
  return host == wtrl || host == QStringLiteral("www.") + wtrl;
}

QString wtrlLinkMessage() {
  return linkMessage(QStringLiteral("WTRL link"));
}

QString wtrlResultLinkMessage() {
  return linkMessage(QStringLiteral("WTRL result link"));
}

std::optional<QString> ZrlRoundDraft::validate() const {
  if (season.trimmed().isEmpty()) return QStringLiteral("Name the ZRL season");
  if (round < 1 || round > 20) return QStringLiteral("The round is a number from 1 to 20");
  if (startersWanted < 1 || startersWanted > 8) return QStringLiteral("Starters: 1 to 8");
  if (reservesMax < 0 || reservesMax > 6) return QStringLiteral("Reserves: 0 to 6");
  // Answers are due before the start: a deadline at the start ("0 days") is refused.
  if (answerBy && !(*answerBy < startsAt)) return QStringLiteral("Answers must be due before the race starts");
  if (!wtrlUrl.trimmed().isEmpty() && !isWtrlUrl(wtrlUrl)) return wtrlLinkMessage();
  if (squad.trimmed().size() > 20) return QStringLiteral("The squad label is at most 20 characters");
  if (wtrlDeadline && !(*wtrlDeadline < startsAt))
    return QStringLiteral("The WTRL registration deadline must be before the race starts");
  if (divisionNo && (*divisionNo < 1 || *divisionNo > 99)) return QStringLiteral("The division number is from 1 to 99");
  return std::nullopt;
}

QJsonObject ZrlRoundDraft::toParams(const std::optional<QString>& eventId) const {
  QJsonObject zrl;
  zrl.insert(QStringLiteral("season"), season.trimmed());
  zrl.insert(QStringLiteral("round"), round);
  zrl.insert(QStringLiteral("race_number"), intOrNull(raceNumber));
  zrl.insert(QStringLiteral("category"), trimmedOrNull(category));
  zrl.insert(QStringLiteral("division"), trimmedOrNull(division));
  zrl.insert(QStringLiteral("format"), trimmedOrNull(format));
  zrl.insert(QStringLiteral("world"), trimmedOrNull(world));
  zrl.insert(QStringLiteral("route"), trimmedOrNull(route));
  zrl.insert(QStringLiteral("starters_wanted"), startersWanted);
  zrl.insert(QStringLiteral("reserves_max"), reservesMax);
  zrl.insert(QStringLiteral("answer_by"), timeOrNull(answerBy));
  zrl.insert(QStringLiteral("wtrl_url"), trimmedOrNull(wtrlUrl));
  zrl.insert(QStringLiteral("squad"), trimmedOrNull(squad));
  zrl.insert(QStringLiteral("wtrl_deadline"), timeOrNull(wtrlDeadline));
  zrl.insert(QStringLiteral("league"), league ? QJsonValue(zrlLeagueWire(*league)) : QJsonValue(QJsonValue::Null));
  zrl.insert(QStringLiteral("region"), region ? QJsonValue(zrlRegionWire(*region)) : QJsonValue(QJsonValue::Null));
  zrl.insert(QStringLiteral("division_no"), intOrNull(divisionNo));

  const bool editing = eventId.has_value();
  QJsonObject params;
  params.insert(QStringLiteral("p_event"), editing ? QJsonValue(*eventId) : QJsonValue(QJsonValue::Null));
  params.insert(QStringLiteral("p_starts_at"), zrlWireTime(startsAt));
  params.insert(QStringLiteral("p_zrl"), zrl);
  // Sending null for these on an edit would blank what the calendar shows for
  // the round; an edit sends them back unchanged.
  const QJsonValue null(QJsonValue::Null);
  params.insert(QStringLiteral("p_ends_at"), editing ? timeOrNull(endsAt) : null);
  params.insert(QStringLiteral("p_title"), editing && title ? QJsonValue(*title) : null);
  params.insert(QStringLiteral("p_location"), editing && location ? QJsonValue(*location) : null);
  params.insert(QStringLiteral("p_description"), editing && description ? QJsonValue(*description) : null);
  return params;
}

std::optional<double> zrlPointsFromText(const QString& points) {
  QString text = points.trimmed();
  if (text.isEmpty()) return std::nullopt;
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<QString> validateZrlResult(const QString& points, const QString& position, const QString& url) {
  bool ok = false;
  const qint64 place = position.trimmed().toLongLong(&ok);
  if (!ok || place < 1 || place > 60) return QStringLiteral("The team's position is a number from 1 to 60");
  if (!points.trimmed().isEmpty()) {
    const std::optional<double> value = zrlPointsFromText(points);
    if (!value || *value < 0 || *value > 9999) return QStringLiteral("The team's points are 0 to 9999");
  }
  if (!url.trimmed().isEmpty() && !isWtrlUrl(url)) return wtrlResultLinkMessage();
  return std::nullopt;
}

std::optional<QString> validateZrlStaffReason(const QString& reason) {
  const int count = graphemeCount(reason.trimmed());
  if (count < 3 || count > 140) return QStringLiteral("Say why in 3 to 140 characters (e.g. \"told me on Discord\")");
  return std::nullopt;
}

}  // namespace qor
