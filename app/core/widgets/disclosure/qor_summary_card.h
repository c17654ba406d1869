#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace qor {

struct QorSummaryFigure {
  QString label;
  QString value;
};

// A card that sums a topic up in a few figures and a line, and opens it:
// the whole card is one tap target.
class QorSummaryCard : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString title;
    char16_t icon = 0;
    std::vector<QorSummaryFigure> figures;  // at most the first four are shown
    QString summary;
    std::function<void()> onTap;
    QString actionLabel = QStringLiteral("Open");
  };

  explicit QorSummaryCard(Options options, QWidget* parent = nullptr);

  static constexpr int kMaxFigures = 4;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> onTap_;
};

}  // namespace qor
