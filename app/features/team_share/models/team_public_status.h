#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qor {

// A whole number from outside read leniently: a number truncated toward
// zero, a text holding an integer, else 0; saturated to the int range.
int readIntLooseOrZero(const QJsonValue& value);

// One team's sharing state as the server reports it. Every field is read
// leniently: a missing or mistyped value never fails the read, and only the
// JSON value true switches a boolean on.
struct TeamPublicStatus {
  std::optional<QString> slug;
  std::optional<QString> url;
  bool enabled = false;
  bool showCode = false;
  bool listRiders = false;
  bool recruiting = false;
  std::optional<QString> leagueStatus;
  std::optional<QString> divisionName;
  bool hasLiveCode = false;
  std::optional<QString> code;
  int optedIn = 0;
  int roster = 0;
  std::optional<QString> shareCardUrl;
  std::optional<QDateTime> cardAt;  // local time
  bool canEdit = false;

  static TeamPublicStatus fromJson(const QJsonObject& json);

  // The team page's address: the short link of the slug when there is one,
  // else the server's own address when it is https; none otherwise.
  std::optional<QString> pageUrl() const;
  // A manager team, or one in no division.
  bool isManagerTeam() const;
  // The join code the card may print: only while the page shows the code,
  // the team recruits and the server gave a code.
  std::optional<QString> printableCode() const;
};

// The signed-in rider's own choice about the team page.
struct MyPublicListing {
  bool on = false;         // the rider allows name and country on the page
  bool teamLists = false;  // the rider's team lists rider names at the moment

  static MyPublicListing fromJson(const QJsonObject& json);
};

}  // namespace qor
