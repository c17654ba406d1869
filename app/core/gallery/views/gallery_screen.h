#pragma once

#include <QWidget>

namespace qor {

class GalleryView;

// The gallery page at "/gallery": the title "Gallery" over the gallery of
// the team the app works for (the viewed team while an admin views as
// another; "Join a team" without one), tiles of about 160 px, six rows. It
// follows every change of the team context.
class GalleryScreen : public QWidget {
  Q_OBJECT
 public:
  explicit GalleryScreen(QWidget* parent = nullptr);

  GalleryView* gallery() const { return gallery_; }

 private:
  void follow();

  GalleryView* gallery_;
};

}  // namespace qor
