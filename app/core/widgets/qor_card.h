#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// The app's standard card (qorCardDecoration on the opaque surface colour,
// flat: no shadow inside a page) around one content widget,
// 16 inside; with a title, the title in small capitals (12, extra bold,
// widely spaced, muted) stands 12 above the content. The card paints itself
// in the active palette, so a palette change needs no rebuild.
class QorCard : public QWidget {
  Q_OBJECT
 public:
  explicit QorCard(QWidget* content, const QString& title = {}, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
};

}  // namespace qor
