#pragma once

#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/team_identity/team_identity.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qor {

// The rider sheet's "Rider card" section ["rider-card-section"]: the head
// with "Share" ["rider-card-share"], and beside the team's live rider card
// (132 wide) the lines "Made from the <team> kit", how to flip it, and
// "Matches the kit" when the team keeps the default card settings.
class RiderCardSection : public QWidget {
  Q_OBJECT
 public:
  RiderCardSection(TeamIdentity identity, QString teamName, KitCardFacts facts, KitCardDesign design, bool matchesKit,
                   QWidget* parent = nullptr);

  LiveKitCard* card() const { return card_; }
  // The picture's file name: the name on the card and "rider-card".
  QString fileName() const;
  void share();

 private:
  KitCardFacts facts_;
  QPointer<LiveKitCard> card_;
};

// The team view's card tab ["team-card-panel"]: the live team card centred
// at the width the panel has, kept within 200 to 420, a line on how it is
// made, "Share card" ["team-card-share"] and, with an edit action, "Edit
// the cards" ["team-card-edit"].
class TeamCardPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinCard = 200;
  static constexpr int kMaxCard = 420;

  TeamCardPanel(TeamIdentity identity, QString teamName, KitCardFacts facts, KitCardDesign design,
                std::function<void()> onEdit = {}, QWidget* parent = nullptr);

  LiveKitCard* card() const { return card_; }
  static int cardWidthFor(int available);
  QString fileName() const;
  void share();
  // As narrow as the smallest card: a narrower panel gets a smaller card, not a clipped one.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeCard(int width);

  TeamIdentity identity_;
  QString teamName_;
  KitCardFacts facts_;
  KitCardDesign design_;
  QVBoxLayout* column_ = nullptr;
  QPointer<LiveKitCard> card_;
  int cardWidth_ = 0;
};

}  // namespace qor
