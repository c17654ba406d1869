#pragma once

#include "app/core/zrl/zrl_board.h"

#include <QSize>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The ZRL area's pieces that the home places. The ZRL area installs them;
// until it does, the home gets the stand-ins below: a ZRL card that has no
// board (its hero builder is asked at once with nothing, as after a failed
// load), no answer buttons and no round form.

// The ZRL card's hero builder: (board or nothing, the round the card would
// show or nothing, the card's reload) -> the view to show, or null for the
// card's own ZRL round hero.
using ZrlHeroBuilder =
    std::function<QWidget*(const std::optional<ZrlBoard>& board, const std::optional<ZrlRound>& round,
                           std::function<void()> reload)>;

struct ZrlHomeCardOptions {
  std::function<void(ZrlBoard)> onBoard;
  bool reserve = false;  // reserve the remembered height while the first load runs
  std::function<std::optional<double>(double width, double textKey)> heightFor;
  std::function<void(bool shown)> onShown;
  std::function<void(QSize size, double textKey)> onSize;
  ZrlHeroBuilder heroWith;
  bool wide = false;
};

// The ZRL home card: loads the team's board, reports it through onBoard and
// shows what the hero builder returns (else its own round hero).
class ZrlHomeCard : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Asks the hero builder again with what the card holds (its host rebuilt).
  virtual void rebuildHero() = 0;
  // Reads the board again after a write elsewhere on the page: only this
  // newest read applies, so a read asked before the write cannot put back
  // what the write changed. A card without a board of its own reads nothing.
  virtual void reload() {}
  virtual void setWide(bool wide) = 0;
  // The view shown now (none: the card is empty).
  QWidget* shownView() const { return shown_; }

 protected:
  // Puts `view` in the card's layout in place of the one shown (which goes
  // later, never under a handler of its own); none leaves the card empty.
  void showView(QWidget* view);

 private:
  QWidget* shown_ = nullptr;
};

using ZrlHomeCardFactory = std::function<ZrlHomeCard*(ZrlHomeCardOptions options, QWidget* parent)>;
using ZrlAnswerButtonsFactory = std::function<QWidget*(const QString& eventId,
                                                       std::optional<StageAvailability> current, bool oneTap,
                                                       bool onDark, QWidget* parent)>;
// (context, the team's board or none, the round to edit or none for a new one)
using ZrlRoundForm = std::function<QCoro::Task<std::optional<QString>>(
    QWidget* context, std::optional<ZrlBoard> board, std::optional<ZrlRound> existing)>;

struct ZrlHomePieces {
  ZrlHomeCardFactory homeCard;
  ZrlAnswerButtonsFactory answerButtons;
  ZrlRoundForm roundForm;
};

void installZrlHomePieces(ZrlHomePieces pieces);

ZrlHomeCard* makeZrlHomeCard(ZrlHomeCardOptions options, QWidget* parent = nullptr);
// The rider's answer buttons for a round; null while the ZRL area is not installed.
QWidget* makeZrlAvailabilityButtons(const QString& eventId, std::optional<StageAvailability> current, bool oneTap,
                                    bool onDark, QWidget* parent = nullptr);
bool hasZrlRoundForm();
// The round form sheet: the saved round's event id, the empty text after the
// round was deleted, nothing when dismissed (or no form is installed).
QCoro::Task<std::optional<QString>> showZrlRoundForm(QWidget* context, std::optional<ZrlBoard> board,
                                                     std::optional<ZrlRound> existing = std::nullopt);

// The card the ZRL card is until the ZRL area is installed: no board; it
// shows what the hero builder gives for no board.
class BoardlessZrlHomeCard : public ZrlHomeCard {
  Q_OBJECT
 public:
  BoardlessZrlHomeCard(ZrlHomeCardOptions options, QWidget* parent = nullptr);
  void rebuildHero() override;
  void setWide(bool wide) override { options_.wide = wide; }

 private:
  ZrlHomeCardOptions options_;
};

}  // namespace qor
