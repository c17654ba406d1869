#pragma once

#include "app/core/zrl/zrl_league.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// The WTRL site's host; links to it are accepted with and without "www.".
inline constexpr const char* kWtrlHost = "wtrl.racing";

// Whether the text, trimmed, is an https link to the WTRL site (its host or
// "www." + host) without a user name before the host.
bool isWtrlUrl(const QString& text);
// "The WTRL link must be an https://wtrl.racing or https://www.wtrl.racing address".
QString wtrlLinkMessage();
QString wtrlResultLinkMessage();

// What the round form saves.
struct ZrlRoundDraft {
  QDateTime startsAt;
  QString season;
  qint64 round = 1;
  std::optional<qint64> raceNumber;
  std::optional<QString> category;
  QString division;
  std::optional<QString> format;
  QString world;
  QString route;
  qint64 startersWanted = 5;
  qint64 reservesMax = 2;
  std::optional<QDateTime> answerBy;
  QString wtrlUrl;
  QString squad;
  std::optional<QDateTime> wtrlDeadline;
  std::optional<ZrlLeague> league;
  std::optional<ZrlRegion> region;
  std::optional<qint64> divisionNo;
  // The edited round's own title, end, place and description: the form does
  // not show them, and an edit sends them back as they were.
  std::optional<QString> title;
  std::optional<QDateTime> endsAt;
  std::optional<QString> location;
  std::optional<QString> description;

  // The first problem's message; nothing when the draft may be saved.
  std::optional<QString> validate() const;
  // The seven parameters of "fn_save_zrl_round", in order. A new round
  // (no event id) sends null title, end, location and description; an edit
  // sends what the round held.
  QJsonObject toParams(const std::optional<QString>& eventId) const;
};

// The result form's check of its three fields; the first problem's message.
std::optional<QString> validateZrlResult(const QString& points, const QString& position, const QString& url);
// The points field as a number (a comma read as a decimal point); nothing when blank or not a finite number.
std::optional<double> zrlPointsFromText(const QString& points);

// The staff set sheet's reason: 3 to 140 characters as a reader counts them
// (an emoji or an accented letter is one), trimmed.
std::optional<QString> validateZrlStaffReason(const QString& reason);

// Instants on the wire: UTC, ISO-8601 with milliseconds and "Z".
QString zrlWireTime(const QDateTime& time);

}  // namespace qor
