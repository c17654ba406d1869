#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

// The small controls of the kit section and the Zwift kit picker. Each one
// shows what its owner tells it and reports a tap; none changes its own
// state, so what it shows is always the owner's value (a tap that the owner
// ignores leaves it as it was).

// A choice chip: a tint of the primary colour at 25 % with a primary border
// and label while selected, else the surface colour with the palette's
// border and a muted label. `strong` chips label in weight 800 while
// selected (500 otherwise). At least 44 px high.
class KitChoiceChip : public QAbstractButton {
  Q_OBJECT
 public:
  KitChoiceChip(const QString& label, const QString& key, bool strong = false, char16_t icon = 0,
                QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool isSelected() const { return isChecked(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool event(QEvent* event) override;
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont labelFont() const;
  bool strong_;
  char16_t icon_;
};

// A single-choice segmented control over named segments, none of them
// chosen when the owner says so. Each segment is a button keyed
// "<key>-<segment name>"; a tap reports the segment's index.
class KitSegmentedChoice : public QWidget {
  Q_OBJECT
 public:
  using Segment = QPair<QString, QString>;  // name, label
  KitSegmentedChoice(const QString& key, QList<Segment> segments, std::function<void(int)> onChoose,
                     QWidget* parent = nullptr);
  void setSelected(std::optional<int> index);
  std::optional<int> selected() const { return selected_; }
  QAbstractButton* segment(int index) const { return buttons_.value(index); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QAbstractButton*> buttons_;
  std::optional<int> selected_;
};

// A row with a title and a muted explanation under it and a toggle: a check
// box at the leading side or a switch at the trailing side. The toggle is the
// keyed button; a click anywhere on the row clicks it, and a click reports
// the wanted value (the other one) without showing it.
class KitToggleRow : public QWidget {
  Q_OBJECT
 public:
  enum class Style { checkBox, switchToggle };
  KitToggleRow(Style style, const QString& key, const QString& title, const QString& subtitle,
               std::function<void(bool)> onToggle, QWidget* parent = nullptr);
  void setChecked(bool checked);
  bool isChecked() const;
  void setSubtitle(const QString& subtitle);
  QString subtitle() const;
  QAbstractButton* toggle() const { return toggle_; }
  void restyle();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QAbstractButton* toggle_;
  QLabel* title_;
  QLabel* subtitle_;
};

}  // namespace qor
