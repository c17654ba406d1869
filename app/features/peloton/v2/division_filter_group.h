#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class Animation;
class QorTextLine;

// The division choices: all divisions (none), then the tiers "1" to "7".
const QList<std::optional<QString>>& divisionFilterOptions();
// "All" for none, the division's name for a tier ("1" is "World Tour"), the
// value itself for anything else.
QString divLabel(const std::optional<QString>& value);
// The place of a value among the options; 0 (all) for one that is not there.
int divisionFilterIndex(const std::optional<QString>& value);

class DivisionFilterMiddle;

// The teams directory's division stepper: "DIVISION" over a bar with a left
// arrow, the chosen division's name (a tap opens the list of all eight
// choices) and a right arrow. A step or a pick shows the new name at once,
// sliding in from the side of the step over 220 ms (at once when motion is
// reduced), and tells `onChanged`; picking the shown choice again tells
// nothing. The owner's new value (setValue, as after "Clear filters") is
// shown without a callback. Keys: "division-filter-prev", "-next", "-menu",
// the list "division-filter-list" with items "division-filter-item-all" and
// "division-filter-item-1" to "-7".
class DivisionFilterGroup : public QWidget {
  Q_OBJECT
 public:
  DivisionFilterGroup(std::optional<QString> value, std::function<void(std::optional<QString>)> onChanged,
                      QWidget* parent = nullptr);
  ~DivisionFilterGroup() override;

  // The owner's configuration: taken when it differs from the previous one
  // and from what is shown.
  void setValue(std::optional<QString> value);

  const std::optional<QString>& current() const { return current_; }
  int direction() const { return direction_; }
  int currentIndex() const { return divisionFilterIndex(current_); }

  // -1 or +1 from the current place, within the options.
  void go(int step);
  // Shows `option`, slid in from `direction`, and tells the owner; nothing
  // when it is already shown.
  void select(std::optional<QString> option, int direction);
  // Opens the list under the bar; a choice selects it, a dismissal nothing.
  QCoro::Task<> showDropdown();

 private:
  void showCurrent(bool animate);

  std::optional<QString> configured_;
  std::optional<QString> current_;
  int direction_ = 1;
  std::function<void(std::optional<QString>)> onChanged_;
  QWidget* bar_ = nullptr;
  QAbstractButton* prev_ = nullptr;
  QAbstractButton* next_ = nullptr;
  DivisionFilterMiddle* middle_ = nullptr;
};

// The middle of the bar: the name, sliding in on a change, and the list arrow.
class DivisionFilterMiddle : public QAbstractButton {
  Q_OBJECT
 public:
  explicit DivisionFilterMiddle(QWidget* parent = nullptr);
  ~DivisionFilterMiddle() override;

  // The shown name; `direction` is the side it slides in from (0: at once).
  void showLabel(const QString& label, bool chosen, int direction);
  const QString& label() const { return label_; }
  bool isSliding() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {48, 44}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString label_;
  QString previous_;
  bool chosen_ = false;
  int direction_ = 1;
  bool hovered_ = false;
  std::unique_ptr<Animation> slide_;
};

}  // namespace qor
