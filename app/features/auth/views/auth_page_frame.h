#pragma once

#include <QWidget>

class QScrollArea;

namespace qor {

// The frame of every sign-in page: the page's background, and a centred
// column no wider than 420 pixels that scrolls when the window is too short.
class AuthPageFrame : public QWidget {
  Q_OBJECT
 public:
  // What lies behind the content. The road photo is not shipped, so the
  // photo pages show the palette's background under their veil.
  enum class Background { backdrop, gradientVeil, flatVeil, plain };
  // How far the column stands from the edges.
  enum class Inset { form, page };

  static constexpr int kMaxWidth = 420;

  AuthPageFrame(Background background, Inset inset, QWidget* parent = nullptr);

  // The column's content (owned by the frame from now on).
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Background background_;
  QScrollArea* scroll_;
  QWidget* content_ = nullptr;
};

}  // namespace qor
