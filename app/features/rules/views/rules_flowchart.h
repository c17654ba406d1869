#pragma once

#include "app/core/widgets/tap_target.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

// The league's rules as two small pictures: how a team is founded and how
// a season runs. A tap on a step opens its detail panel under the charts; a
// second tap on it, or the panel's "Close", closes the panel again. The
// content is fixed in the app.
class RulesFlowchart : public QWidget {
  Q_OBJECT
 public:
  enum class Shape { rect, diamond, oval };
  struct Step {
    QString id;
    QString title;
    char16_t icon = 0;
    Shape shape = Shape::rect;
    QString detail;
  };

  explicit RulesFlowchart(QWidget* parent = nullptr);

  // The founding flow top to bottom, and the season cycle in reading order.
  static const QList<Step>& foundingSteps();
  static const QList<Step>& cycleSteps();
  // The step whose id is selected, over both flows; none when nothing is.
  const Step* selected() const;
  // What a tap on a step does: selects it, or clears the selection when it
  // already is selected.
  void tap(const QString& id);
  void clearSelection();

  // The corner radius of a step card of that shape.
  static int radiusOf(Shape shape);

 private:
  QWidget* nodeCard(const Step& step);
  QWidget* verticalFlow();
  QWidget* cycleFlow();
  QWidget* arrowDown();
  QWidget* arrowSide(bool left);
  void showSelection();

  struct StepView {
    QString id;
    std::shared_ptr<bool> selected;
    QPointer<QWidget> card;
    QPointer<MaterialIconView> chevron;
  };

  std::optional<QString> selected_;
  QList<StepView> steps_;
  QVBoxLayout* panelHost_ = nullptr;
  QPointer<QWidget> panel_;
};

}  // namespace qor
