#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace qor {

class TapTarget;

// The jersey picker's choices, in picker order.
enum class StandingsJersey { gc, points, kom, all };

QString standingsJerseyKey(StandingsJersey jersey);    // "gc", "points", "kom", "all"
QString standingsJerseyLabel(StandingsJersey jersey);  // "GC", "Points", "KOM", "All"
QColor standingsJerseyColor(StandingsJersey jersey);

// The Jerseys tab: the picker ("standings-jersey-picker", one segment
// "standings-jersey-choice-<key>" per choice) above what the builder returns
// for the current choice. The choice is reported so a rebuild of the page
// with new data can start at it again.
class StandingsJerseysTab : public QWidget {
  Q_OBJECT
 public:
  using Builder = std::function<QWidget*(StandingsJersey)>;
  StandingsJerseysTab(StandingsJersey initial, Builder builder, QWidget* parent = nullptr);

  StandingsJersey jersey() const { return jersey_; }
  void setJersey(StandingsJersey jersey);
  QWidget* current() const { return current_; }

 Q_SIGNALS:
  void jerseyChanged(StandingsJersey jersey);

 private:
  void showChoice();

  StandingsJersey jersey_;
  Builder builder_;
  QList<TapTarget*> segments_;
  QWidget* holder_ = nullptr;
  QWidget* current_ = nullptr;
};

}  // namespace qor
