#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qor {

class TeamIdentity;

// How the app draws a team's jersey on a hanger: the wardrobe rack, the
// podium and hall scenes and the home screens' jersey stories show the one
// installed kind. The flat kind draws the live kit; the photoreal installer
// puts the photoreal kind in its place. The honours area builds the rest of
// the wardrobe on this.
class JerseyArt {
 public:
  virtual ~JerseyArt();

  // The hanger hook's position, as fractions of the art's width and height.
  virtual QPointF hook() const = 0;
  // A view of the team's jersey on its hanger, front or back; `focused`
  // lets a kind animate it; `leader` names a leader look (yellow, green,
  // KOM, ZRL) to show instead of the team's own kit. Owned by `parent`.
  virtual QWidget* hanger(const TeamIdentity& identity, bool back = false, bool focused = false,
                          const std::optional<QString>& leader = std::nullopt, QWidget* parent = nullptr) const = 0;

  // The art the app shows: the flat kind until another is installed.
  static const JerseyArt& instance();
  // Installs the app's art (the photoreal installer); nullptr restores the flat kind.
  static void setInstance(std::shared_ptr<const JerseyArt> art);
};

// The flat hanger drawing of a team's jersey: its live kit, front or back,
// in a box of aspect ratio 0.8 (inset 10 % left and right, 21 % from the
// top, 4 % from the bottom) under a drawn hanger whose hook is at
// (0.5, 0.135). Focus and leader looks are ignored: the flat art always
// draws the identity it is given.
class FlatJerseyArt : public JerseyArt {
 public:
  QPointF hook() const override { return {0.5, 0.135}; }
  QWidget* hanger(const TeamIdentity& identity, bool back = false, bool focused = false,
                  const std::optional<QString>& leader = std::nullopt, QWidget* parent = nullptr) const override;

  static QWidget* flatHanger(const TeamIdentity& identity, bool back, QWidget* parent = nullptr);
};

// Keeps one child at an aspect ratio (width / height), centred, with a padding.
class JerseyAspectBox : public QWidget {
 public:
  JerseyAspectBox(QWidget* child, double aspect, int padding = 0, QWidget* parent = nullptr);

  double aspect() const { return aspect_; }
  QWidget* child() const { return child_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
  double aspect_;
  int padding_;
};

}  // namespace qor
