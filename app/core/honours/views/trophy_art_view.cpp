/*
 * Builds the trophy drawing widget and the small outlined tag for a team's own items. The
 * constructor settles once whether a view from the shared factory fills the widget or the widget
 * paints itself. A painted one rebuilds its TrophyPainter from the stored spec on each paint, so a
 * moving shine only has to trigger a repaint.
 */
#include "app/core/honours/views/trophy_art_view.h"

#include "app/core/honours/trophy_engraving.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>
#include <QPainterPath>

namespace qor {

namespace {

// The static is made on the first call and starts empty, which tests false. Installing a factory
// later does not change a TrophyArt that already exists.
TrophyArt::PhotorealFactory& photorealFactory() {
  static TrophyArt::PhotorealFactory factory;
  return factory;
}

QFont tagFont() {
  return QorType::font(12, 600);
}

}  // namespace

void TrophyArt::setPhotoreal(PhotorealFactory factory) {
  photorealFactory() = std::move(factory);
}

TrophyPainter TrophyArt::painterFor(const TrophyArtSpec& spec, const std::optional<QString>& fontFamily) {
  const Trophy& t = spec.trophy;
  TrophyPainter p;
  p.form = t.trophyForm();
  p.metal = t.metal();
  p.jersey = t.jersey;
  p.placement = t.placement;
  // A default QColor is invalid, so a spec that sets no colour gets the accent.
  p.color = spec.color.isValid() ? spec.color : QorColors::accent();
  p.plinth = spec.onPlinth;
  // The team's own items are keepsakes: they never shine.
  p.shine = t.trophyCategory() == TrophyCategory::custom ? nullptr : spec.shine;
  p.fontFamily = fontFamily;
  p.count = spec.count;
  if (spec.onPlinth) p.engraving = TrophyEngraving::of(t);
  return p;
}

TrophyArt::TrophyArt(TrophyArtSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
  setObjectName(QStringLiteral("trophy-art"));
  setFixedSize(spec_.size.expandedTo(QSize(0, 0)));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (!spec_.drawnOnly && spec_.size.width() >= kPhotorealMinWidth && photorealFactory()) {
    photoreal_ = photorealFactory()(spec_, this);
    if (photoreal_) {
      photoreal_->setGeometry(rect());
      return;
    }
  }
  // Asking the painter, not the spec, leaves shine_ null for a custom trophy even when its spec
  // carries a shine.
  const TrophyPainter p = painter();
  if (p.shine) {
    shine_ = spec_.shine;
    connect(spec_.shine, &Notifier::changed, this, qOverload<>(&QWidget::update));
  }
}

TrophyPainter TrophyArt::painter() const {
  return painterFor(spec_, font().family());
}

void TrophyArt::paintEvent(QPaintEvent*) {
  if (photoreal_) return;
  TrophyPainter p = painter();
  // The spec keeps a raw pointer, but shine_ is a QPointer and turns null when the shine is
  // destroyed, so a late repaint never follows a dangling one.
  if (!shine_) p.shine = nullptr;
  QPainter painter(this);
  p.paint(painter, QSizeF(size()));
}

TrophyOwnTag::TrophyOwnTag(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trophy-own-tag"));
  setAccessibleName(text());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TrophyOwnTag::sizeHint() const {
  const QFontMetrics fm(tagFont());
  return {fm.horizontalAdvance(text()) + 8 + 2, fm.height() + 2 + 2 + 2};
}

void TrophyOwnTag::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixels centre the 1 px pen on whole pixels, and the top sits 2 px lower: with a font
  // height of 15 the widget is 21 px high and the box runs from 2.5 to 20.5.
  const QRectF box = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -0.5);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(box, 4, 4);
  p.setFont(tagFont());
  p.setPen(QorColors::textMuted());
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace qor
