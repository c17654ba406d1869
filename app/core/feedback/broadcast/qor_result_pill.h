#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

class QorTick;

// A result read as a pill with a drawn tick: the label in a legible tint of
// the colour (the success colour by default) on that tint at 12 %, bordered
// at 50 %. A pill in the palette's error colour reads a failure ("DNF",
// "Refused") and carries no tick, which would say the opposite. The label is
// a short result and is never cut: the pill is never narrower than it.
// Announced as a live region the first time it is shown, as
// `semanticsLabel` or the label, unless told to wait for announce().
class QorResultPill : public QWidget {
  Q_OBJECT
 public:
  explicit QorResultPill(QString label, std::optional<QColor> color = std::nullopt,
                         std::optional<QString> semanticsLabel = std::nullopt, QWidget* parent = nullptr);

  QColor tint() const;
  QString label() const { return label_; }
  // The tick; none on a failure pill.
  QorTick* tick() const { return tick_; }
  bool isFailure() const { return failure_; }
  // The label as it is drawn at the pill's width.
  QString shownLabel() const;

  // Whether the pill speaks itself the first time it is shown (it does
  // unless told otherwise). A view that rebuilds its pills on every load
  // turns this off and calls announce() only when the result is new.
  void setAnnounceOnShow(bool on) { announceOnShow_ = on; }
  bool announcesOnShow() const { return announceOnShow_; }
  // Speaks the pill's result now.
  void announce();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString label_;
  std::optional<QColor> color_;
  QString spoken_;
  bool failure_ = false;
  QorTick* tick_ = nullptr;
  bool announceOnShow_ = true;
  bool announced_ = false;
};

}  // namespace qor
