#pragma once

#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qor {

// The small components the team stats pages share: card, pill, action,
// the league-coloured squad dot and the squad badge. Each is built from its
// inputs and keeps no state; an owner that wants other inputs builds a new
// one. Colours come from the active palette as the component paints.

// The colour of a league as the backend writes it: exactly "#RRGGBB" (either
// case, nothing before or after, not even a line feed), fully opaque; any
// other text, and none, gives no colour.
std::optional<QColor> leagueDotColor(const std::optional<QString>& hex);
// The colour a squad dot shows for `hex`: its league colour, else the muted
// text colour of the active palette.
QColor squadDotColor(const std::optional<QString>& hex);

// A team stats card: `content` inside `padding` on the card background with
// corners of 12 and a 1 px border in the accent border colour when
// `emphasised`, else in the card border colour. `key` becomes its object name.
class TaCard : public QorTintedBox {
  Q_OBJECT
 public:
  explicit TaCard(QWidget* content, bool emphasised = false, QMargins padding = QMargins(16, 16, 16, 16),
                  const QString& key = {}, QWidget* parent = nullptr);
  bool isEmphasised() const { return emphasised_; }

 private:
  bool emphasised_;
};

// A fully rounded pill: the label in bold caption text in its colour (the
// secondary text colour when none is given) on that colour at 12 %, with an
// optional 12 px icon 4 px before the label. As wide as it needs.
class TaPill : public QorTextBox {
  Q_OBJECT
 public:
  using ColorSource = std::function<QColor()>;
  // `color` is read as the pill paints (such as &QorColors::success).
  explicit TaPill(const QString& label, ColorSource color = {}, std::optional<char16_t> icon = std::nullopt,
                  QWidget* parent = nullptr);
  TaPill(const QString& label, const QColor& color, std::optional<char16_t> icon = std::nullopt,
         QWidget* parent = nullptr);

  QColor pillColor() const;
  std::optional<char16_t> icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ColorSource color_;
  std::optional<char16_t> icon_;
};

// A button with an 18 px icon and its label, filled when `primary`, else
// outlined, at least 44 x 44. Pressing runs `action`; without an action the
// button is disabled. The button carries `key` as its object name.
class TaAction : public QWidget {
  Q_OBJECT
 public:
  TaAction(const QString& label, char16_t icon, std::function<void()> action, bool primary = false,
           const QString& key = {}, QWidget* parent = nullptr);
  QPushButton* button() const { return button_; }

 private:
  QPushButton* button_;
};

// A round dot of `diameter` in the colour of `hex` (leagueDotColor), or in
// the muted text colour when that gives none.
class SquadDot : public QorDot {
 public:
  explicit SquadDot(std::optional<QString> hex, double diameter = 10, QWidget* parent = nullptr);

 private:
  std::optional<QString> hex_;
};

// The squad's line as a rounded badge: its dot at 8 px, then Squad::badge
// (with or without the league code) in caption text, on one line cut with an
// ellipsis when the badge is given less room than it asks.
class SquadBadge : public QorTextBox {
  Q_OBJECT
 public:
  explicit SquadBadge(const Squad& squad, bool withLeagueCode = true, QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QString> hex_;
};

}  // namespace qor
