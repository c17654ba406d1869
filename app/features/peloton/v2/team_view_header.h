#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/features/peloton/v2/peloton_extras.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QBoxLayout;

// The stateless pieces a team's sheet is built from: the kit hero over the
// team's own colours, the tab bar, the roster places, the staff chips and the
// small chips of figures, stars and honours.
namespace qor {

// The sheet's tabs, in tab-bar order.
enum class TeamViewTab { roster, results, staff, trophies, card };
const std::array<TeamViewTab, 5>& teamViewTabs();
QString teamViewTabLabel(TeamViewTab tab);  // "Roster", ..., "Team card"
QString teamViewTabName(TeamViewTab tab);   // "roster", ..., "card" (the keys' suffix)

// The colours a team's card and hero are drawn in, from its kit colours.
struct TeamHeroColors {
  QColor base;     // the kit's first colour
  QColor ink;      // white or near-black, whichever reads more on the base
  QColor softInk;  // the ink at 68 %
  QColor accent;   // a kit colour that reads on the base, else the ink
  QColor trim;     // the kit's accent, or its second colour when the accent is the base

  static TeamHeroColors of(const TeamIdentity& identity);
};

// "1ST", "2ND", "3RD", "4TH", "11TH", "21ST", ...
QString teamHeroOrdinal(int place);
// "DIVISION <d> · 3RD · 120 PTS" with only the parts that are known.
QString teamKitHeadline(const std::optional<QString>& division, std::optional<int> place, qint64 points);

struct TeamHeroFact {
  QString value;
  QString label;
};

// The team's name and standing on its own kit ("team-kit-hero"): crest,
// headline, name, tag / ZRL / founded / recruiting chips, motto and facts;
// a close button ("team-view-close"). Below 600 px the details go under the
// crest row and only the front of the kit shows.
class TeamKitHero : public QWidget {
  Q_OBJECT
 public:
  TeamKitHero(TeamIdentity identity, std::optional<QString> division, std::optional<int> place, qint64 points,
              std::optional<TeamZrlLine> zrlLine, bool recruiting, QList<TeamHeroFact> facts,
              std::function<void()> onClose, QWidget* parent = nullptr);

  bool isNarrow() const { return narrow_; }
  static constexpr int kNarrowBelow = 600;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild(bool narrow);

  TeamIdentity identity_;
  std::optional<QString> division_;
  std::optional<int> place_;
  qint64 points_;
  std::optional<TeamZrlLine> zrlLine_;
  bool recruiting_;
  QList<TeamHeroFact> facts_;
  std::function<void()> onClose_;
  TeamHeroColors colors_;
  bool narrow_ = false;
  bool built_ = false;
  QWidget* content_ = nullptr;
};

// The five tabs ("team-tab-<name>"); a tap calls `onPick`. The current tab
// has a primary line under it and carries its checked state.
class TeamViewTabBar : public QWidget {
  Q_OBJECT
 public:
  TeamViewTabBar(TeamViewTab current, std::function<void(TeamViewTab)> onPick, QWidget* parent = nullptr);
  void setCurrent(TeamViewTab tab);
  TeamViewTab current() const { return current_; }

 private:
  TeamViewTab current_;
};

// "Roster", "<count> of <capacity>", one square a place (the first `count`
// filled in `color`) and the ZRL line-up note ("roster-places").
class RosterPlaces : public QWidget {
  Q_OBJECT
 public:
  RosterPlaces(int count, int capacity, QColor color, QWidget* parent = nullptr);
};

// A rounded chip of a person's avatar, name and role; a tap calls `onTap`.
class StaffChip : public QWidget {
  Q_OBJECT
 public:
  StaffChip(QString personId, QString name, QString roleLabel, QString avatarUrl, std::function<void()> onTap,
            QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> onTap_;
};

// A label in capitals over a value, on the light surface. (The team card's
// StatChip is its dark pill; this is the sheet's.)
class TeamStatChip : public QWidget {
  Q_OBJECT
 public:
  TeamStatChip(const QString& label, const QString& value, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Five stars, the first `stars` filled; nothing below one star.
class TeamStars : public QWidget {
  Q_OBJECT
 public:
  explicit TeamStars(int stars, QWidget* parent = nullptr);
  int stars() const { return stars_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int stars_;
};

// An icon and a text on the light surface (founded, earnings, trophies).
class PalmaresChip : public QWidget {
  Q_OBJECT
 public:
  PalmaresChip(char16_t glyph, const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A small rounded pill with a solid fill and a text on it.
QWidget* makeSolidPill(const QString& text, QColor fill, const QString& key = {});

}  // namespace qor
