#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qor {

struct QorTextStyle;

// The home's card frame: the theme's standard card box (or with the accent
// border) around one column, with the given inner padding.
class HomeCard : public QWidget {
  Q_OBJECT
 public:
  HomeCard(QWidget* column, int padding, bool accentBorder = false, QWidget* parent = nullptr);
  QWidget* column() const { return column_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* column_;
  bool accentBorder_;
};

// `child` itself when ready; else `child` inside a loading skeleton read out as `label`.
QWidget* loadingBlock(QWidget* child, const QString& label, bool ready);

// A plain-text label in the home's text styles.
QLabel* homeLabel(const QString& text, const QorTextStyle& style, QWidget* parent = nullptr, bool wrap = true);

}  // namespace qor
