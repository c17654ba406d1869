#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/recruitment/models/recruit_rows.h"

#include <QList>
#include <QSet>

namespace qor {

// The recruitment screen's free agents, highest ZRS first, with the banner
// to the scouting screen and a watch control on each; the watched set comes
// from the team's watchlist (empty when it cannot be read).
class FreeAgentsTab : public QorScreen {
  Q_OBJECT
 public:
  explicit FreeAgentsTab(QWidget* parent = nullptr);

  const QList<ScoutTarget>& targets() const { return targets_; }
  const QSet<QString>& watched() const { return watched_; }

  // The watched riders of the team whose squad the user plans; empty on any failure.
  static QCoro::Task<QSet<QString>> watchedIds();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;

 private:
  QList<ScoutTarget> targets_;
  QSet<QString> watched_;
};

}  // namespace qor
