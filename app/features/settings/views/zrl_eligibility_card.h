#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace qor {

class QorSwitch;

// The rider's one ZRL choice: whether he races in women's categories, which
// his team's line-up board reads. Loads once; the switch works only with a
// loaded choice and no save running, and after a save shows what the
// backend stored.
class ZrlEligibilityCard : public QWidget {
  Q_OBJECT
 public:
  explicit ZrlEligibilityCard(QWidget* parent = nullptr);

  std::optional<bool> choice() const { return choice_; }
  bool saving() const { return saving_; }

 private:
  static QCoro::Task<> load(QPointer<ZrlEligibilityCard> self);
  static QCoro::Task<> set(QPointer<ZrlEligibilityCard> self, bool value);
  void rebuild();

  QVBoxLayout* column_;
  std::optional<bool> choice_;
  bool saving_ = false;
  std::exception_ptr loadError_;
  std::optional<QString> saveError_;
};

}  // namespace qor
