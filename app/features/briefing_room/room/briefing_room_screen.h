#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/briefing_room/room/briefing_room_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace qor {

// "/briefing/:kind/:id": the briefing room of one league stage or ZRL round.
// It shows a spinner while the first load runs, a message when the race is
// not there for the user or could not be loaded (with "Retry"), and
// otherwise the wide bus layout on a window of at least 1267.2 x 792 logical
// pixels (0.88 of the desktop plates) or the stacked column on a smaller
// one, choosing again whenever its size changes. It holds the keyboard focus
// and hands every key to the room's state.
//
// Not a data screen: a revisit or a change of the league's caches must not
// reload the briefing under an editor's unsaved line-up; the room reloads
// only when its user asks (Retry, Reload) or a replay closes.
class BriefingRoomScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kWideWidth = 0.88 * 1440;
  static constexpr double kWideHeight = 0.88 * 900;
  enum class View { loading, message, wide, stacked };

  BriefingRoomScreen(RaceDayKind kind, QString id, BriefingRoomScreenState::Services services = {},
                     QWidget* parent = nullptr);
  ~BriefingRoomScreen() override;

  BriefingRoomScreenState& state() { return *state_; }
  View view() const { return view_; }
  QWidget* page() const { return page_; }
  // Whether a space of that size takes the wide layout.
  static bool wideFits(QSizeF size);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void sync();
  View wanted() const;

  BriefingRoomScreenState* state_;
  View view_ = View::loading;
  bool built_ = false;
  QString messageText_;
  QPointer<QWidget> page_;
};

}  // namespace qor
