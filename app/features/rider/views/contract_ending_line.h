#pragma once

#include "lib/ui/motion/animation.h"

#include <QString>
#include <QWidget>

namespace qor {

// "Ends after this season" with a clock, in the warning colour (view key
// "contract-ending-line"). The first time this user meets a contract's line
// it fades in over 400 ms (when motion is allowed); after that it shows at
// once.
class ContractEndingLine : public QWidget {
  Q_OBJECT
 public:
  explicit ContractEndingLine(const QString& contractId, QWidget* parent = nullptr);

  // Whether this build claimed the contract's once-key (its first showing).
  bool isFirstShowing() const { return first_; }
  double opacity() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool first_ = false;
  bool fading_ = false;
  Animation fade_;
};

}  // namespace qor
