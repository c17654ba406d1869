#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;

namespace qor {

// One figure of the contract hub's overview: icon, value and label; while
// the value is absent a skeleton bar announced by the loading label.
struct HubFigure {
  QString label;
  std::optional<int> value;
  QString loadingLabel;
  char16_t icon = 0;
  std::function<QColor()> accent;  // used only while the value is above 0
  QString key;
};

// The overview's four figures: one row from 480 px on, two rows of two below.
class HubFigures : public QWidget {
  Q_OBJECT
 public:
  explicit HubFigures(QList<HubFigure> figures, QWidget* parent = nullptr);
  bool inOneRow() const { return oneRow_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place(bool oneRow);

  QList<QWidget*> cards_;
  QGridLayout* grid_;
  bool oneRow_ = true;
};

}  // namespace qor
