#pragma once

#include "app/core/honours/trophy.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What a team's honours tab shows.
struct TeamPalmares {
  std::optional<int> foundedYear;
  qint64 careerWinnings = 0;
  std::optional<QString> teamName;
  QList<Trophy> trophies;  // newest first, as read
  QHash<QString, QStringList> winners;
  QList<QJsonObject> sponsors;  // "id, name, logo_url, link_url, display_order", in display order

  // The trophies that stand in the cabinet (not retracted).
  int trophyCount() const;
  bool hasFacts() const { return foundedYear.has_value() || careerWinnings >= 1 || trophyCount() > 0; }
};

// "1 trophy", "3 trophies".
QString trophyCountText(int count);

// The team's founding, winnings, trophies (newest 60) and sponsors, then the
// names engraved on the trophies. Never fails: a failed read of the team,
// its trophies or its sponsors gives none (logged), a failed read of the
// names a cabinet without names.
QCoro::Task<std::optional<TeamPalmares>> loadTeamPalmares(QString teamId);

// The honours tab ("team-palmares-strip"): the chips ("palmares-chip"), the
// trophy cabinet and the sponsors ("team-sponsor-<id>"). Loads once when
// made; shows nothing while loading, when the load failed or when there is
// neither a fact nor a sponsor.
class TeamPalmaresStrip : public QWidget {
  Q_OBJECT
 public:
  TeamPalmaresStrip(QString teamId, std::optional<QColor> plinth, QWidget* parent = nullptr);

  bool isLoading() const { return loading_; }
  const std::optional<TeamPalmares>& palmares() const { return palmares_; }

  static constexpr int kTrophyLimit = 60;

 private:
  static QCoro::Task<> load(QPointer<TeamPalmaresStrip> self, QString teamId);
  void present();

  std::optional<QColor> plinth_;
  bool loading_ = true;
  std::optional<TeamPalmares> palmares_;
  QWidget* content_ = nullptr;
};

}  // namespace qor
