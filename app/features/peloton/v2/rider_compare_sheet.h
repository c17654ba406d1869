#pragma once

#include "app/features/peloton/utils/peloton_rider_stats.h"
#include "app/features/peloton/v2/rider_compare.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace qor {

// The colours of the compared riders by their place in the list: teal, the
// yellow jersey, secondary and error. Colours follow places, so after a
// removal the riders behind it change colour.
std::array<QColor, 4> compareColors();

// What the comparison reads of a rider value.
RiderCompareFacts compareFactsOf(const PelotonRiderView& rider);

// The compared riders' attributes drawn over each other: seven axes (SPR,
// CLM, TT, END, ACC, REC, DSC, clockwise from the top) and one filled
// outline per rider in its colour.
class CompareRadar : public QWidget {
  Q_OBJECT
 public:
  struct Series {
    QMap<QString, int> attrs;
    QColor color;
  };
  CompareRadar(QList<Series> series, int size, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<Series> series_;
  int size_;
};

// The rider's header card of the comparison (132 px high, a top border in
// the rider's colour): team fabric, avatar, a remove control (key
// "compare-remove-" + id), the name and the team ("Free agent" without one).
// A tap elsewhere opens the rider.
class CompareRiderHead : public QWidget {
  Q_OBJECT
 public:
  CompareRiderHead(PelotonRiderView rider, QColor color, std::function<void()> onRemove, std::function<void()> onOpen,
                   QWidget* parent = nullptr);
  QSize sizeHint() const override { return {160, 132}; }
  const QColor& color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PelotonRiderView rider_;
  QColor color_;
  std::function<void()> onOpen_;
};

struct CompareRidersActions {
  // The one compared rider without a team.
  std::function<void(const PelotonRiderView&)> onInvite;
  std::function<void(const PelotonRiderView&)> onOpenRider;
  // Told after the view removed a rider.
  std::function<void(const QString& riderId)> onRemove;
  // None: no "Save as shortlist".
  std::function<void(const QList<PelotonRiderView>&)> onSaveShortlist;
};

// Two to four riders side by side: the count, the actions (save as a
// shortlist, invite the one free agent), the attribute radar with an "In
// short" summary, and the figures table with the best of each row marked.
// Below 720 px the table pages two riders at a time (key "compare-pages").
// It works on a copy of the riders taken when it is made, which only
// shrinks as riders are removed.
class CompareRidersView : public QWidget {
  Q_OBJECT
 public:
  CompareRidersView(QList<PelotonRiderView> riders, CompareRidersActions actions, QWidget* parent = nullptr);

  const QList<PelotonRiderView>& riders() const { return riders_; }
  int page() const { return page_; }
  void setPage(int page);
  bool isNarrow() const { return narrow_; }
  void removeRider(const QString& riderId);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  QWidget* buildSummary(QWidget* parent);
  QWidget* buildTable(int page, QWidget* parent);

  QList<PelotonRiderView> riders_;
  CompareRidersActions actions_;
  int page_ = 0;
  bool narrow_ = false;
  bool built_ = false;
  QWidget* content_ = nullptr;
};

// Opens "Compare riders" (an adaptive sheet at most 1180 px wide) over the
// context's window; `closed` runs once the sheet has gone.
void showCompareRiders(QWidget* context, QList<PelotonRiderView> riders, CompareRidersActions actions,
                       std::function<void()> closed = {});

}  // namespace qor
