#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/zwift_kit_catalog.h"
#include "app/core/models/team_identity.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QSpacerItem;

namespace qor {

class KitLive;
class NotDrawnBadge;

// A large kit preview: the jersey (or the whole rider figure when there is
// room), a Front | Back selector, the kit's name, the badge of an undrawn
// Zwift kit and the line confirming a Zwift kit worn in game.
class KitHero : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<ZwiftKit> preview;
    bool showName = true;
    bool turnable = true;
    bool figure = false;
    KitSide side = KitSide::front;
  };

  KitHero(TeamIdentity identity, Options options, QWidget* parent = nullptr);

  KitSide shownSide() const { return shown_; }
  void showSide(KitSide side);
  void turn() { showSide(shown_ == KitSide::front ? KitSide::back : KitSide::front); }
  // The name shown under the kit.
  QString kitName() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();

  TeamIdentity identity_;
  Options options_;
  KitSide shown_;
  QWidget* box_ = nullptr;
  QSpacerItem* boxSpace_ = nullptr;
  KitLive* live_ = nullptr;
  QPushButton* front_ = nullptr;
  QPushButton* back_ = nullptr;
  QLabel* name_ = nullptr;
  NotDrawnBadge* badge_ = nullptr;
  QLabel* confirmed_ = nullptr;
};

}  // namespace qor
