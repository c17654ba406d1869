#pragma once

#include "app/core/league/records/peloton_team_entry.h"
#include "lib/ui/motion/animated_value.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace qor {

class TeamCard;
class TeamIdentity;
class TeamStaffLookup;

// Paints the strip of kit fabric along the top of a team card's front (the
// chest of the team's card kit and a 2 px trim line under it). The kit cards
// install it; until they do, fronts show no strip.
using TeamCardFabricPainter = std::function<void(QPainter& painter, const QRectF& strip, const TeamIdentity& identity)>;
void setTeamCardFabricPainter(TeamCardFabricPainter painter);
bool hasTeamCardFabricPainter();

// The back of a directory team card: the team's colour, name, language flag
// and division, its manager and directeur sportif (from the staff lookup,
// redrawn whenever it answers) and up to six of its social links.
// Object name "team-card-back-<team id>".
class PelotonTeamCardBack : public QWidget {
  Q_OBJECT
 public:
  PelotonTeamCardBack(PelotonTeamEntry team, TeamStaffLookup& staff, bool compact, QWidget* parent = nullptr);

  void setTeam(PelotonTeamEntry team);
  void setCompact(bool compact);
  // "DIVISION 1", the division name, or "—"; upper-cased.
  static QString divisionLine(const PelotonTeamEntry& team);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  void rebuildStaff();

  PelotonTeamEntry team_;
  TeamStaffLookup& staff_;
  bool compact_;
  QVBoxLayout* layout_;
  QWidget* staffArea_ = nullptr;
};

// One team in the teams directory, a card that turns over: the team card in
// the team's identity on the front, the contacts on the back. Resting the
// pointer on it turns it to the back (450 ms, at once with reduced motion)
// and leaving turns it back unless the flip control pinned it; on compact
// widths the flip control ("team-card-flip-<id>") turns it for touch use.
// A tap anywhere that no control takes calls onTap. The back (and its staff
// lookup) is made the first time the card turns, so a grid of many cards
// asks for no staff until someone looks. Object name "peloton-team-card-<id>".
class PelotonTeamCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kFlipDuration{450};
  static constexpr std::chrono::milliseconds kHoverScaleDuration{120};

  // `staff` defaults to the app's lookup.
  PelotonTeamCard(PelotonTeamEntry team, std::function<void()> onTap, TeamStaffLookup* staff = nullptr,
                  QWidget* parent = nullptr);
  ~PelotonTeamCard() override;

  // A new entry for the same card keeps its hover and flip state.
  void setTeam(PelotonTeamEntry team);
  void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
  const PelotonTeamEntry& team() const { return team_; }

  bool hovered() const { return hovered_; }
  bool flipped() const { return flipped_; }
  // 0 front .. 1 back, as drawn now.
  double flipValue() const { return flip_.value(); }
  bool showsBack() const { return flipValue() >= 0.5; }
  double hoverScale() const { return scale_.value(); }
  // Pins the card to its back or releases it (the flip control's action).
  void toggleFlipped();

  TeamCard* front() const { return front_; }
  // The fabric strip over the front's top edge ("team-card-fabric-<id>"):
  // only for a team with an identity, while a fabric painter is installed.
  QWidget* fabric() const { return fabric_; }
  PelotonTeamCardBack* back() const { return back_; }
  QToolButton* flipControl() const { return flipButton_; }

  QSize sizeHint() const override { return {340, 200}; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void requestHover(bool hovered);
  void turnTo(bool back);
  void ensureBack();
  void rebuildFabric();
  void placeFaces();
  void onFlipFrame();
  void updateCompact();
  QRect faceRect() const;

  PelotonTeamEntry team_;
  std::function<void()> onTap_;
  TeamStaffLookup* staff_;
  bool hovered_ = false;
  bool flipped_ = false;
  bool compact_ = false;
  TeamCard* front_ = nullptr;
  QWidget* fabric_ = nullptr;
  PelotonTeamCardBack* back_ = nullptr;
  QToolButton* flipButton_ = nullptr;
  // The faces as pictures while the card turns.
  QPixmap frontShot_;
  QPixmap backShot_;
  AnimatedValue<double> flip_;
  AnimatedValue<double> scale_;
};

// What the front shows of an entry: the team's rating stars filled in.
PelotonTeamEntry pelotonCardEntry(PelotonTeamEntry team);

}  // namespace qor
