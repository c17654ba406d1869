#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

class QorTick;

// A result read as a pill with a drawn tick: the label in a legible tint of
// the colour (the success colour by default) on that tint at 12 %, bordered
// at 50 %. Announced as a live region when shown, as `semanticsLabel` or
// the label.
class QorResultPill : public QWidget {
  Q_OBJECT
 public:
  explicit QorResultPill(QString label, std::optional<QColor> color = std::nullopt,
                         std::optional<QString> semanticsLabel = std::nullopt, QWidget* parent = nullptr);

  QColor tint() const;
  QString label() const { return label_; }
  QorTick* tick() const { return tick_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString label_;
  std::optional<QColor> color_;
  QString spoken_;
  QorTick* tick_;
  bool announced_ = false;
};

}  // namespace qor
