#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/widgets/qor_data_section.h"

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qor {

// A rider's honours split in two: the trophies they won themselves (role
// winner) on the cabinet's shelves, each on the plinth of the team it was
// won with ("rider-trophy-cabinet"), and the team honours they raced for as
// pins under "TEAM HONOURS" ("rider-team-honours"). With a rider name, the
// won trophies are engraved with exactly that name. With nothing left after
// the cabinet order: "No trophies yet. ..." ("rider-trophies-empty").
class RiderTrophyCabinet : public QWidget {
  Q_OBJECT
 public:
  explicit RiderTrophyCabinet(QList<Trophy> trophies, std::optional<QString> riderName = std::nullopt,
                              QWidget* parent = nullptr);

  const QList<Trophy>& won() const { return won_; }
  const QList<Trophy>& honours() const { return honours_; }

 private:
  QList<Trophy> won_;
  QList<Trophy> honours_;
};

// One line of a rider's honours ("rider-trophy-strip"): "TROPHIES" with
// "See all" ("rider-trophies-all"), the first four stacks of won trophies,
// "+<n>" for more stacks and a "<n> team honours" pill. Opening it shows the
// full cabinet in a sheet titled "Trophies".
class RiderTrophyStrip : public QWidget {
  Q_OBJECT
 public:
  explicit RiderTrophyStrip(QList<Trophy> trophies, QWidget* parent = nullptr);

  // "+ 3 team honours", "1 team honour"; empty with no honours.
  static QString honoursText(int honours, bool afterStacks);
  void open();

 private:
  QList<Trophy> trophies_;
};

// One team honour as a pin ("honour-pin-<id>"): a round pin in the
// trophy's metal holding the team's badge over ribbon tails in the team's
// colour, the title, and the team tag and season. It reads to assistive
// technology as "<title>, <placement>, <team>[, <season>]".
class HonourPin : public QWidget {
  Q_OBJECT
 public:
  explicit HonourPin(Trophy trophy, QWidget* parent = nullptr);
  static QString spokenLabel(const Trophy& trophy);
};

// Loads a rider's trophies ("fn_rider_trophies") and shows them as the
// compact strip (nothing on a failure or with none) or the full cabinet
// ("Could not load the trophies." on a failure, "rider-trophies-error"). It
// shows nothing until its load ends. Another rider drops the last rider's
// answer, and a load still on its way for them never lands.
class RiderTrophiesLoader : public QorDataSection<QList<Trophy>> {
  Q_OBJECT
 public:
  RiderTrophiesLoader(QString riderId, bool compact, QMargins padding = {}, QWidget* parent = nullptr);

  const QString& riderId() const { return riderId_; }
  void setRiderId(QString riderId);

 Q_SIGNALS:
  void settled();

 protected:
  QCoro::Task<QList<Trophy>> fetchData() override;
  void loadEnded() override;

 private:
  void show(QWidget* content);
  void present();

  QString riderId_;
  bool compact_;
  QVBoxLayout* layout_ = nullptr;
};

}  // namespace qor
