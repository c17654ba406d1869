#pragma once

#include "app/core/rider/rider_specialty.h"
#include "app/core/widgets/qor_screen.h"
#include "app/features/scouting/models/feasibility.h"
#include "app/features/scouting/models/scout_ranking.h"
#include "app/features/scouting/models/squad_needs.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace qor {

class QorModal;

using ScoredCandidate = QPair<ScoutCandidate, FeasibilityScore>;

// What one load of the scouting desk found.
struct ScoutingDesk {
  std::optional<QString> teamId;  // none: no team to scout for
  bool isOwner = false;
  bool unclassified = false;  // riders, none with a known specialty
  bool balanced = false;      // no terrain lags behind
  std::optional<qint64> balance;  // the club balance when the user may see it
  QList<SquadNeed> needs;
  QList<ScoredCandidate> scored;  // best feasibility first
  std::optional<ScoutTeamContext> teamContext;
  QSet<QString> watched;
};

// The scouting desk at "/scouting": for the team the user owns, or plans
// the squad of, how the squad covers the terrains, and transfer candidates
// of the weakest terrain's specialties (or of the AI scout's focus) as
// recommendation cards, best feasibility first or in a preset's order.
// Only the newest load applies (the screen base's rule), so a load started
// by a new focus is never overtaken by an older one.
// Keys: "scouting-screen", "scouting-ai-scout", "scouting-retry",
// "scouting-no-team", "scouting-unclassified", "scouting-balanced",
// "scouting-no-targets", "scouting-focus-banner", "scouting-focus-clear",
// "preset-<key>", "scout-card-<rider id>".
class ScoutingScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit ScoutingScreen(QWidget* parent = nullptr);

  const ScoutingDesk& desk() const { return desk_; }
  const ScoutPreset& preset() const { return *preset_; }
  const std::optional<RiderSpecialty>& focus() const { return focus_; }
  const QSet<QString>& watched() const { return desk_.watched; }

  // Makes a preset current and redraws the cards without a reload.
  void choosePreset(const QString& key);
  // Narrows the search to one specialty (none: back to the squad's gaps) and reloads.
  void setFocus(std::optional<RiderSpecialty> focus);
  // The cards' order: feasibility under "balanced", else the preset's ranking.
  QList<ScoredCandidate> orderedScored() const;
  // A card's main action: the signing sheet for a free agent, the offer
  // sheet for another rider, a note for a user who is not the owner. A tap
  // while one of those sheets is open does nothing.
  void act(const ScoutCandidate& candidate);

  // The whole load, apart from any screen: what the desk shows for the
  // signed-in user with `focus`.
  static QCoro::Task<ScoutingDesk> loadDesk(std::optional<RiderSpecialty> focus);
  // The team's watched rider ids; any failure gives none.
  static QCoro::Task<QSet<QString>> watchedIds(QString teamId);

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  static QCoro::Task<> runSheet(QPointer<ScoutingScreen> self, ScoutCandidate candidate);
  void openAiScout();
  QWidget* buildList();

  ScoutingDesk desk_;
  const ScoutPreset* preset_ = &scoutPresets().front();
  std::optional<RiderSpecialty> focus_;
  QWidget* aiScout_ = nullptr;
};

// The entrance of the card at `index`: clamp(index × 80 + 260, 260, 900) ms.
std::chrono::milliseconds scoutRevealDuration(int index);

}  // namespace qor
