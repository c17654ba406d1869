#pragma once

#include "app/features/transfers/models/transfer_offer.h"
#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollBar;

namespace qor {

// The short-lived entry that stands in an offer's place right after the
// user's club signed it: the card in its signed form with "Contract signed"
// inside a "contract_signed" moment. It stays 2.5 s, or until a pointer goes
// down anywhere in the app or the list it sits in scrolls, then folds away
// over 0.4 s (at once with motion reduced) and calls `done`. Folding happens
// once; closing it before then calls nothing.
class SignedOfferMoment : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kHold{2500};
  static constexpr std::chrono::milliseconds kFold{400};

  SignedOfferMoment(TransferOffer offer, std::function<void()> done, QWidget* parent = nullptr);
  ~SignedOfferMoment() override;

  bool isFolding() const { return folding_; }
  bool isHooked() const { return hooked_; }
  // The fold's value: 1 fully shown, 0 folded.
  double fold() const;
  void foldAway();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void hook();
  void unhook();
  void followScroll();
  void applyFold();
  int bodyHeight(int width) const;

  std::function<void()> done_;
  QWidget* body_ = nullptr;
  Animation fold_;
  TimerHandle hold_;
  QPointer<QScrollBar> scroll_;
  QMetaObject::Connection scrollLink_;
  bool hooked_ = false;
  bool folding_ = false;
  bool folded_ = false;
  bool doneCalled_ = false;
};

}  // namespace qor
