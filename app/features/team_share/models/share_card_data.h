#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// What the share card is drawn from, and the card's texts, each computed
// when asked.
struct ShareCardData {
  TeamIdentity identity;
  int roster = 0;
  std::optional<QString> divisionName;
  bool isManagerTeam = true;
  std::optional<QString> code;     // printed only when present
  std::optional<QString> pageUrl;  // printed and encoded only when present

  QString name() const;
  std::optional<QString> tag() const;
  QString line2() const;
  QString rosterLine() const;
  std::optional<QString> joinLine() const;
  std::optional<QString> displayUrl() const;
  // Every text of the card in reading order.
  QStringList lines() const;

  static QString betaNote();
  static QString brand();
};

}  // namespace qor
