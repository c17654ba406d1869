#pragma once

#include "app/features/lineup_board/models/lineup_board_model.h"
#include "app/features/lineup_board/models/lineup_checks.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace qor {

// The one editor in which staff place riders into a line-up: a painted pool
// of the riders not picked and the numbered starter and reserve slots, edited
// by tapping (a rider, then a slot), by dragging with a mouse on a wide board,
// and from the keyboard on a focused slot. It holds no line-up of its own: it
// edits the model it is given and tells its owner after every accepted edit.
//
// Painted elements answer to their keys (elementRect): "board-slot-s1",
// "board-slot-r2", "board-pool-<id>", "board-filter-<key>", "board-chip-<code>",
// "board-chip-<code>-<id>", "board-hint", "override-edit-<id>", "role-<id>",
// "instructions-<id>", "remove-<id>".
class LineupBoardView : public QWidget {
  Q_OBJECT

 public:
  using OverrideAsk = std::function<QCoro::Task<std::optional<QString>>(LineupRider rider)>;
  using InstructionsAsk = std::function<QCoro::Task<std::optional<QString>>(QString current, QString name)>;

  struct Options {
    BoardKind kind = BoardKind::stage;
    bool editable = true;
    bool rolesEditable = true;
    std::optional<BoardRules> rule;
    std::optional<ZrlLeague> league;
    bool showSpecialty = false;
    std::function<void()> onChanged;
    OverrideAsk needsOverride;  // may be empty
    QHash<QString, QString> zwiftCats;
  };

  LineupBoardView(LineupBoardModel* model, Options options, QWidget* parent = nullptr);

  // The owner changed the model or its editability (a save runs): repaint.
  void refresh();
  // A new model over the same draft (new default roles).
  void setModel(LineupBoardModel* model) {
    model_ = model;
    refresh();
  }
  void setEditable(bool editable);
  bool editable() const { return options_.editable; }
  // While the owner's save runs: the board keeps its editable look, and its
  // taps, keys and drops change nothing (the reload after the save would wipe them).
  void setBusy(bool busy);
  bool busy() const { return busy_; }
  bool wide() const { return width() >= kWide; }
  bool dragEnabled() const { return options_.editable && wide() && mouse_; }
  const QString& filter() const { return filter_; }
  QString hintText() const;
  // The rectangle of a painted element by its key; empty when not shown.
  QRect elementRect(const QString& key) const;
  QStringList elementKeys() const;
  // The focused slot's key, empty when none.
  QString focusedSlot() const;
  // The tooltip of the action under a point ("Remove Ada"); empty elsewhere.
  QString toolTipAt(const QPoint& point) const;
  // Whether a pool row marks `rider` as not linked to Discord.
  bool discordUnlinkedShown(const LineupRider& rider) const;
  // The sheet the notes icon opens; tests answer it themselves.
  void setInstructionsAsk(InstructionsAsk ask) { askInstructions_ = std::move(ask); }

  // What assistive technology sees: one button a slot and a pool row, in
  // board order, labelled as the slot ("2: Ada, Leader, held") or the rider.
  int accessibleCount() const;
  QString accessibleLabel(int index) const;
  QRect accessibleRect(int index) const;
  bool accessibleHeld(int index) const;
  void accessiblePress(int index);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {280, 120}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

  static constexpr int kWide = 840;

 Q_SIGNALS:
  // A refused gesture's message (also shown as a snack bar).
  void messageShown(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  enum class Kind { chip, hint, filter, label, note, pool, slot, action, slotChip };
  enum class Act { none, overrideEdit, role, instructions, remove };
  struct Element {
    Kind kind;
    QString key;
    QRect rect;
    QString text;
    QColor color;
    QString riderId;
    bool reserve = false;
    int place = 0;  // 1 upward
    Act act = Act::none;
    bool soft = false;
  };

  const Element* rowElement(int index) const;
  std::vector<Element> layoutFor(int width) const;
  void addSlots(std::vector<Element>& out, bool reserve, int x, int& y, int w) const;
  void addPool(std::vector<Element>& out, int x, int& y, int w) const;
  void relayout();
  const Element* hit(const QPoint& point, bool actionsFirst = true) const;
  const Element* slotAt(const QPoint& point) const;
  bool poolAt(const QPoint& point) const;
  const LineupPick* pickAt(bool reserve, int place) const;
  QList<LineupRider> pool() const;
  QList<LineupWarning> riderWarnings(const QString& riderId) const;

  void activate(const Element& element);
  void placeAt(bool reserve, int place, std::optional<QString> dropped = std::nullopt);
  void apply(const BoardOutcome& outcome);
  void openRoleMenu(const QString& riderId, const QRect& at);
  static QCoro::Task<> placeAfterOverride(QPointer<LineupBoardView> self, bool reserve, int place, LineupRider rider);
  static QCoro::Task<> editOverride(QPointer<LineupBoardView> self, LineupRider rider, std::optional<QString> current);
  static QCoro::Task<> editInstructions(QPointer<LineupBoardView> self, QString riderId, QString current, QString name);

  void paintElement(QPainter& p, const Element& e) const;
  void paintSlot(QPainter& p, const Element& e) const;
  void paintPool(QPainter& p, const Element& e) const;

  LineupBoardModel* model_;
  Options options_;
  InstructionsAsk askInstructions_;
  QList<LineupWarning> warnings_;
  std::vector<Element> elements_;
  bool mouse_ = false;
  QString filter_ = QStringLiteral("all");
  int focusIndex_ = -1;  // among the slot elements
  // A press that may become a drag.
  std::optional<QPoint> pressAt_;
  QString pressKey_;
  std::optional<QString> dragRider_;
  QPoint dragPoint_;
  QString dropKey_;
  bool awaitingOverride_ = false;
  bool busy_ = false;
};

// The sheet in which staff write a pick's instructions; the text typed, or
// nothing when it is dismissed.
QCoro::Task<std::optional<QString>> showInstructionsSheet(QWidget* context, std::optional<QString> current,
                                                          QString riderName);

}  // namespace qor
