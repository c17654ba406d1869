#pragma once

#include "app/core/honours/trophy.h"
#include "app/core/honours/views/trophy_painter.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

namespace qor {

// What a trophy drawing is asked for.
struct TrophyArtSpec {
  Trophy trophy;
  QColor color;                      // the plinth colour (the team's or the accent)
  TrophyShine* shine = nullptr;      // not owned; a shine band passing over the trophy
  bool onPlinth = false;             // stands on a plinth that carries the engraving
  QSize size{48, 56};
  int count = 1;                     // how many like honours the drawing stands for
  bool drawnOnly = false;            // never photoreal
};

// The one view that draws a trophy anywhere in the app ("trophy-art"). It
// paints a TrophyPainter at its fixed size and repaints when its shine
// moves; the team's own items never shine, and only a trophy on a plinth is
// engraved. Where photoreal trophies are installed (setPhotoreal) and the
// drawing may be photoreal and is at least 56 px wide, the photoreal view
// takes the drawing's place.
class TrophyArt : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyArt(TrophyArtSpec spec, QWidget* parent = nullptr);

  // The painter a drawing of `spec` uses, in the given font family.
  static TrophyPainter painterFor(const TrophyArtSpec& spec, const std::optional<QString>& fontFamily);
  TrophyPainter painter() const;
  const TrophyArtSpec& spec() const { return spec_; }
  // The photoreal view in this drawing's place, or null.
  QWidget* photoreal() const { return photoreal_; }

  // The photoreal trophy view, installed at start-up by the photoreal
  // renderer; none (the default) draws every trophy. It may return null to
  // keep the drawing.
  using PhotorealFactory = std::function<QWidget*(const TrophyArtSpec& spec, QWidget* parent)>;
  static void setPhotoreal(PhotorealFactory factory);
  static constexpr int kPhotorealMinWidth = 56;

  QSize sizeHint() const override { return spec_.size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TrophyArtSpec spec_;
  QPointer<TrophyShine> shine_;
  QWidget* photoreal_ = nullptr;
};

// The small "Team's own" tag on the team's own items ("trophy-own-tag").
class TrophyOwnTag : public QWidget {
  Q_OBJECT
 public:
  explicit TrophyOwnTag(QWidget* parent = nullptr);
  static QString text() { return QStringLiteral("Team's own"); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qor
