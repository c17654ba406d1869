#pragma once

#include "app/core/stages/stage_results_api.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor::ui {
class ListModel;
class PaintedList;
}  // namespace qor::ui

namespace qor {

// Place 1 the yellow jersey, 2 silver and 3 bronze (made legible); none otherwise.
std::optional<QColor> podiumColor(std::optional<qint64> place);

// A stage's result rows as one painted list of light rows (the kit's
// painted list, fitted to its rows; only the rows in view are painted): place badge ("DNF" without a place), rider and team, the
// counted mark, stage points, sprint/KOM/bonus chips and the time or the gap
// to the first time. A tap on a row with a rider opens "/peloton?rider=<id>".
// Without rows it reads "No results recorded for this stage yet.".
class StageResultsBoard : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 52;

  StageResultsBoard(QList<StageResult> results, bool byDivision, bool showCounted,
                    std::optional<QString> highlightRiderId, QWidget* parent = nullptr);

  // What a row shows, for tests and for assistive text.
  struct RowText {
    QString place;     // the place, or "DNF"
    QString name;
    QString team;      // empty without a team
    QString points;    // "<n> pts", empty without stage points
    QString time;      // the full time, a gap or "—"
    bool timeBold = false;
    bool counted = false;
    bool isMe = false;
    QStringList chips;  // the chips' texts, in order
  };
  RowText rowText(int index) const;
  int rowCount() const { return static_cast<int>(results_.size()); }
  // "result-row-<rider>" of a row with a rider; empty otherwise.
  QString rowKey(int index) const;
  // The row's rectangle in the list's viewport (none shown without rows).
  QRect rowRect(int index) const;
  ui::PaintedList* list() const { return list_; }
  std::optional<qint64> leaderTimeMs() const { return leaderMs_; }

  static void openRider(QWidget* context, const QString& riderId);

  struct Chip {
    QString text;
    QColor color;
    QString tooltip;
  };
  QList<Chip> chipsOf(const StageResult& r) const;
  const StageResult& result(int index) const { return results_.at(index); }
  bool byDivision() const { return byDivision_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString tooltipAt(const QPoint& viewportPos) const;

  QList<StageResult> results_;
  bool byDivision_;
  bool showCounted_;
  std::optional<QString> highlight_;
  std::optional<qint64> leaderMs_;
  ui::PaintedList* list_ = nullptr;
  ui::ListModel* model_ = nullptr;
};

}  // namespace qor
