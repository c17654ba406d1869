#pragma once

#include "app/core/feedback/moment_frame_effect.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qor {

namespace routing {
class BackDispatcher;
}
class MomentLayerSwitcher;
class QorBigMoment;
class QorMomentToast;
class SoundInviteLayer;

// The popup transition of the host's big-moment layer at linear progress t:
// opacity t, scale 0.92 + 0.08 v about the centre and (1 - v) 24 px down,
// v eased with emphasized decelerate going in and emphasized accelerate
// going out.
MomentFrame qorMomentPopupTransition(double t, bool entering);

// The one place big moments and toasts appear, above whatever page shows:
// from the bottom up, the page, the big moment on screen (what the moment
// ledger's `current` holds), the toast (`toast`), and the sound invite along
// the bottom edge. It holds no queue: it shows what the ledger holds and
// tells the ledger the user's answer. While a big moment shows, the host
// takes the user's Back to dismiss it, and the page beneath takes no input.
// Mounted while it is shown: the ledger's host flag follows it, and kept
// moments are offered once after its first frame.
//
// View keys: "moment-host", "no-moment" and "no-toast" while a layer is
// empty (hidden boxes), the card's and the toast's own keys otherwise.
class QorMomentHost : public QWidget {
  Q_OBJECT
 public:
  using Navigate = std::function<void(const QString& route)>;

  // `child` is the page (may be set later); `navigate` pushes a route above it.
  QorMomentHost(QWidget* child, Navigate navigate, routing::BackDispatcher* back, QWidget* parent = nullptr);
  ~QorMomentHost() override;

  void setChild(QWidget* child);
  QWidget* child() const { return child_; }

  // The big moment card on screen (not one that is leaving); null when none.
  QorBigMoment* bigMoment() const;
  QorMomentToast* toast() const;
  SoundInviteLayer* soundInvite() const { return invite_; }
  bool backHandlerRegistered() const { return backId_ != 0; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void onCurrentChanged();
  void onToastChanged();
  void setBackHandler(bool on);
  void placeToast(QWidget* toast);
  void placeInvite();
  void stackLayers();

  QPointer<QWidget> child_;
  Navigate navigate_;
  QPointer<routing::BackDispatcher> back_;
  MomentLayerSwitcher* moments_;
  MomentLayerSwitcher* toasts_;
  SoundInviteLayer* invite_;
  QPointer<QWidget> noMoment_;
  QPointer<QWidget> noToast_;
  QVBoxLayout* layout_;
  int backId_ = 0;
  bool keptOffered_ = false;
};

}  // namespace qor
