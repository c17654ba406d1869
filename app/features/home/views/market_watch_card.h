#pragma once

#include "app/features/home/models/home_board_model.h"

#include <QString>
#include <QWidget>

class QPushButton;

namespace qor {

// The riders on the team's watchlist with their contract state and value,
// "See all (<count>)" to the whole watchlist, or "Find riders" to scouting
// when the list is empty.
class MarketWatchCard : public QWidget {
  Q_OBJECT
 public:
  MarketWatchCard(QString teamId, MarketWatch watchlist, QWidget* parent = nullptr);

  // "Free agent", or "<n> season(s) left".
  static QString contractText(const WatchRow& row);
  // "—" below 1, else the compact credits.
  static QString valueText(qint64 value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPushButton* textAction(const QString& key, const QString& label, QString route);
};

}  // namespace qor
