#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qor {

class QorLivingBackground;
class TeamIdentity;

// The full-bleed layer behind every page of the shell and the sign-in and
// onboarding pages: the living background in the signed-in user's team
// colour, following every change of the team context.
class QorAppBackdrop : public QWidget {
  Q_OBJECT
 public:
  explicit QorAppBackdrop(QWidget* parent = nullptr);

  // The team's colour for the backdrop, or none (the palette's primary is
  // used then): the own team's primary colour when it is neither near black
  // nor near white (relative luminance strictly between 0.06 and 0.85), else
  // its accent colour. None without a team context, an own team, a cached
  // peloton list, the team in it or its identity. The cache is only read.
  static std::optional<QColor> teamAccent();
  // The backdrop colour of a team identity: its primary colour unless that
  // is near black or near white, else its accent colour.
  static QColor accentFor(const TeamIdentity& identity);
  // WCAG 2 relative luminance of an opaque colour, 0..1.
  static double relativeLuminance(const QColor& color);

  QorLivingBackground* background() const { return background_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QorLivingBackground* background_;
};

}  // namespace qor
