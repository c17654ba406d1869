/*
 * Builds the JSON of a ZRL board for a fake backend to serve. A test sets the team and the rights,
 * chains round() once for each round in the order wanted, and takes the finished reply from
 * bytes(). Nothing is checked or sorted, and bytes() leaves the struct unchanged, so a board can
 * be copied, altered and served again.
 */
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace qor::test {

// A ZRL board as the backend answers it, for views that must meet a board
// the demo league does not hold (no rounds, another team, a race running).
struct ZrlBoardJson {
  QString teamId = QStringLiteral("30000000-0000-4000-8000-000000000001");
  bool manage = false;
  // Sets two rights at once in bytes(): editing the line-up and viewing availability.
  bool staff = false;
  QJsonArray rounds;

  // A round starting at `start`; `answers` are the members' names and
  // answers ("yes", "no", "maybe" or "" for none).
  ZrlBoardJson& round(const QString& eventId, const QDateTime& start, int number,
                      std::initializer_list<std::pair<const char*, const char*>> answers = {},
                      bool published = false, std::optional<int> confirmed = std::nullopt) {
    QJsonArray members;
    int i = 0;
    for (const auto& [name, answer] : answers) {
      const QString a = QString::fromLatin1(answer);
      // Ids follow the position, from rider-1, so the same person keeps an id across two boards
      // only at the same place in the list. An empty answer is sent as null with "unknown" as the
      // effective one.
      members.append(QJsonObject{{QStringLiteral("rider_id"), QStringLiteral("rider-%1").arg(++i)},
                                 {QStringLiteral("name"), QString::fromUtf8(name)},
                                 {QStringLiteral("answer"), a.isEmpty() ? QJsonValue() : QJsonValue(a)},
                                 {QStringLiteral("effective"), a.isEmpty() ? QStringLiteral("unknown") : a}});
    }
    QJsonObject r{{QStringLiteral("event_id"), eventId},
                  {QStringLiteral("starts_at"), start.toUTC().toString(Qt::ISODate)},
                  {QStringLiteral("title"), QStringLiteral("ZRL round %1").arg(number)},
                  {QStringLiteral("season"), QStringLiteral("ZRL Season 18")},
                  {QStringLiteral("round"), number},
                  {QStringLiteral("published"), published},
                  {QStringLiteral("starts_at_league"), start.toUTC().toString(QStringLiteral("ddd HH:mm"))}};
    // Without members the key is left out entirely, which is how a view meets a round with no
    // summary.
    if (!members.isEmpty())
      r.insert(QStringLiteral("availability"), QJsonObject{{QStringLiteral("members"), members}});
    // Tests for presence, so a confirmed count of 0 is still sent.
    if (confirmed) r.insert(QStringLiteral("counts"), QJsonObject{{QStringLiteral("confirmed"), *confirmed}});
    rounds.append(r);
    return *this;
  }

  QByteArray bytes() const {
    const QJsonObject caps{{QStringLiteral("manage"), manage},
                           {QStringLiteral("lineup_edit"), staff},
                           {QStringLiteral("view_availability"), staff}};
    return QJsonDocument(QJsonObject{{QStringLiteral("team_id"), teamId},
                                     {QStringLiteral("team_name"), QStringLiteral("Harbour Flyers")},
                                     {QStringLiteral("caps"), caps},
                                     {QStringLiteral("rounds"), rounds}})
        .toJson(QJsonDocument::Compact);
  }
};

}  // namespace qor::test
