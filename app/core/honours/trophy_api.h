#pragma once

#include "app/core/honours/trophy.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace qor {

// A rider recorded on one awarded trophy: who won it, or raced in the squad.
struct TrophyRider {
  QString riderId;
  QString name = QStringLiteral("Rider");
  TrophyRole role = TrophyRole::member;

  static TrophyRider fromRow(const QJsonObject& row);
  bool operator==(const TrophyRider&) const = default;
};

// The shared trophy reads, as the signed-in user. The service catches
// nothing: a backend failure or an unreadable row fails the whole call.
class TrophyApi {
 public:
  virtual ~TrophyApi() = default;

  // The shared service, a SupabaseTrophyApi created on first use.
  static TrophyApi& instance();
  // Installs `api` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(TrophyApi* api);

  // Every "team_trophies" row of the team, newest achieved and then newest
  // created first.
  virtual QCoro::Task<QList<Trophy>> forTeam(QString teamId) = 0;
  // "fn_rider_trophies" (p_rider): the rider's own and team honours.
  virtual QCoro::Task<QList<Trophy>> forRider(QString riderId) = 0;
  // "fn_team_trophy_winners" (p_team): trophy id to engraved names.
  virtual QCoro::Task<QHash<QString, QStringList>> winners(QString teamId) = 0;
  // "fn_trophy_riders" (p_trophy): the riders of one awarded trophy.
  virtual QCoro::Task<QList<TrophyRider>> riders(QString trophyId) = 0;
};

class SupabaseTrophyApi : public TrophyApi {
 public:
  // Read in pages of the server's row cap, so a long-lived club's cabinet is
  // never cut at a page silently; the order ends on "id" so pages neither
  // skip nor repeat rows.
  QCoro::Task<QList<Trophy>> forTeam(QString teamId) override;
  QCoro::Task<QList<Trophy>> forRider(QString riderId) override;
  QCoro::Task<QHash<QString, QStringList>> winners(QString teamId) override;
  QCoro::Task<QList<TrophyRider>> riders(QString trophyId) override;

  // The readers of the answers (exposed for tests). A null answer is none; a
  // list answer with a non-object element, or any other shape, throws.
  static QList<Trophy> trophiesFrom(const QJsonValue& answer);
  // Trimmed, non-blank names in answer order (duplicates kept); rows without
  // a trophy id are skipped.
  static QHash<QString, QStringList> winnersFrom(const QJsonValue& answer);
  static QList<TrophyRider> ridersFrom(const QJsonValue& answer);
};

}  // namespace qor
