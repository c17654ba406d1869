#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/trophy_api.h"
#include "app/core/honours/views/trophy_painter.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

class AdaptiveSheet;
class Animation;

// Everything about one trophy ("trophy-detail"): the art over its metal's
// glow (when asked), the title, the pills (the "Team's own" tag, the
// placement, the league or ZRL), the engraving plate, the facts, for an
// award the riders read through "fn_trophy_riders" ("WON BY", "WON WITH";
// a failed read is the error with "Retry", "trophy-riders-retry"), and the
// line that says where the trophy came from. One shine passes over the art
// when the sheet is first shown, unless motion is reduced.
class TrophyDetailSheet : public QWidget {
  Q_OBJECT
 public:
  TrophyDetailSheet(Trophy trophy, std::optional<QColor> plinthColor, TrophyApi& api, bool showArt,
                    QWidget* parent = nullptr);
  ~TrophyDetailSheet() override;

  // Opens the sheet with its art in an adaptive sheet at most 520 px wide
  // over `context`'s window; `closed` runs once it has gone.
  static AdaptiveSheet* show(QWidget* context, TrophyApi& api, QColor plinthColor, Trophy trophy,
                             std::function<void()> closed = {});

  enum class RidersState { none, pending, failed, loaded };
  RidersState ridersState() const { return ridersState_; }
  const QList<TrophyRider>& riders() const { return riders_; }
  TrophyShine* shine() const { return shine_; }
  const Trophy& trophy() const { return trophy_; }
  // The provenance line under the facts.
  static QString provenance(const Trophy& trophy);
  // Asks for the riders again (what "Retry" does).
  void reloadRiders();

 Q_SIGNALS:
  void ridersSettled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<> loadRiders();
  void setRidersBlock(QWidget* content);
  QWidget* ridersBlock(const QList<TrophyRider>& riders);
  QWidget* ridersError(const std::exception_ptr& error);

  Trophy trophy_;
  std::optional<QColor> plinth_;
  TrophyApi* api_;
  TrophyShine* shine_;
  std::unique_ptr<Animation> sweep_;
  bool swept_ = false;
  QVBoxLayout* ridersSlot_ = nullptr;
  RidersState ridersState_ = RidersState::none;
  QList<TrophyRider> riders_;
  int generation_ = 0;
};

}  // namespace qor
