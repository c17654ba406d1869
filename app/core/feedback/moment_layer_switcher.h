#pragma once

#include "app/core/feedback/moment_frame_effect.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qor {

class Animation;

// One layer of the moment host: shows at most one view, and on a switch
// lets the old one leave while the new one enters, both over the same
// duration (at once when it is zero or motion is reduced). A view that has
// left is deleted. The layer's views are children of the host widget; the
// host places them (`place`) and keeps them above the page.
class MomentLayerSwitcher : public QObject {
  Q_OBJECT
 public:
  // The frame of a view at linear progress t (0 gone, 1 in place), entering or leaving.
  using Transition = std::function<MomentFrame(double t, bool entering)>;
  using Place = std::function<void(QWidget*)>;

  MomentLayerSwitcher(QWidget* host, Transition transition, Place place);
  ~MomentLayerSwitcher() override;

  // Shows `next` (taken over; null shows nothing) in place of the current view.
  void switchTo(QWidget* next, std::chrono::milliseconds duration);
  // The view that entered last, unless it has been switched away.
  QWidget* current() const;
  // Every view of the layer, leaving ones included, from the oldest.
  QList<QWidget*> views() const;
  void placeAll();
  void raiseAll();

 private:
  struct Entry;
  void step(Entry* entry);
  void drop(Entry* entry);

  QWidget* host_;
  Transition transition_;
  Place place_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace qor
