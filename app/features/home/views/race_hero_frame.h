#pragma once

#include "app/core/lineups/race_role.h"
#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QDateTime>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qor {

// The race hero family sits on a dark glass whatever the palette, so its
// colours are fixed.
namespace racehero {
QColor lightText();  // #F4F6F8
QColor greyText();   // #B4BCC6
QColor glass();      // 0xE6101418
QColor roleFill();   // white at 0x0D
}  // namespace racehero

// The hero's two button looks: outlined in the light text colour (its
// border at 40 %), and the app's filled main action; both at least 44 x 44.
enum class RaceHeroButtonLook { outlined, filled };
class RaceHeroButton : public QPushButton {
  Q_OBJECT
 public:
  RaceHeroButton(const QString& text, RaceHeroButtonLook look, std::optional<char16_t> icon = std::nullopt,
                 QWidget* parent = nullptr);
  RaceHeroButtonLook look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  RaceHeroButtonLook look_;
  std::optional<char16_t> icon_;
  bool hovered_ = false;
};
RaceHeroButton* raceHeroOutlined(const QString& text, std::optional<char16_t> icon = std::nullopt,
                                 QWidget* parent = nullptr);
RaceHeroButton* raceHeroFilled(const QString& text, std::optional<char16_t> icon = std::nullopt,
                               QWidget* parent = nullptr);

// The icon of a race role: a bolt for the sprinter, a landscape for the
// climber, ... a bicycle for any other role and for none.
char16_t raceRoleIcon(std::optional<RaceRole> role);

// The dark glass: a 4 px left edge in the accent, corners of 16, padding 24
// (wide) or 16; the top row, 16 px, the lower column. With a minimum
// height the lower column sits at the bottom.
class RaceHeroGlass : public QWidget {
  Q_OBJECT
 public:
  RaceHeroGlass(QColor accent, QWidget* top, QWidget* lower, bool wide, std::optional<int> minimumHeight,
                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor accent_;
};

// The rider's role and slot, an extra line and the DS's instructions.
class RaceRoleBox : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    std::optional<RaceRole> role;
    std::optional<QString> slotText;
    QWidget* extraLine = nullptr;
    std::optional<QString> instructions;
    QWidget* trailing = nullptr;
    QColor iconColor;
  };
  explicit RaceRoleBox(Options options, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One race's hero: kicker, title, details and a flip countdown to the
// start ("Dizuro now" once it has begun) over the role box, the answer
// block, the status lines and the actions.
struct RaceHeroFrameOptions {
  std::optional<int> minimumHeight;
  QColor accent;
  QString kicker;
  QString title;
  std::optional<QString> details;
  std::optional<QDateTime> startTime;
  std::optional<TeamIdentity> identity;
  QWidget* roleBox = nullptr;
  QWidget* answerBlock = nullptr;
  std::vector<QWidget*> statusLines;
  std::vector<QPushButton*> actions;
  bool wide = false;
};
QWidget* raceHeroFrame(RaceHeroFrameOptions options, QWidget* parent = nullptr);

// The hero without a race: "No race on the calendar yet" for a rider with a
// team, "Your next race shows here" without; "Plan a ZRL round" when given
// the callback, and "Open the calendar".
class EmptyRaceHero : public QWidget {
  Q_OBJECT
 public:
  EmptyRaceHero(bool hasTeam, std::function<void()> planZrlRound, bool wide, std::optional<int> minimumHeight,
                QWidget* parent = nullptr);
};

}  // namespace qor
