#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace qor {

struct QorTextStyle;

// Plain text that wraps to at most `maxLines` lines (0: no limit), the last
// one cut with an ellipsis when more would follow. Its height follows its
// width; it gives a ratio row no minimum width. Its accessible name is the
// whole text.
class NewsClampedText : public QWidget {
  Q_OBJECT
 public:
  NewsClampedText(const QString& text, const QorTextStyle& style, int maxLines, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  // Whether the text was cut at the current width.
  bool isClamped() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Lines {
    QStringList shown;
    bool clamped = false;
  };
  Lines linesFor(int width) const;

  QString text_;
  QFont font_;
  QColor color_;
  int maxLines_;
};

}  // namespace qor
