/*
 * Builds a team's page header: a banner strip on top, a ringed badge that reaches up into it, a
 * kit swatch, and an info column of name, motto, chips and an optional trailing widget. The
 * constructor creates these children but gives them no positions. A single width-driven
 * calculation does that, serving both the height reported to the parent layout and the placement
 * on resize, so the two agree. The banner fetches its picture in a detached coroutine and repaints
 * when that ends, falling back to a slash texture in the team's colours.
 */
#include "app/core/team_card/team_header.h"

#include "app/core/kit/kit_image_loader.h"
#include "app/core/team_card/team_card_parts.h"
#include "app/core/team_identity/team_colours.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

constexpr int kInset = QorSpace::s16;
constexpr int kGap = QorSpace::s12;
// Measured up from the body's top, so the badge overlaps the banner by kBadgeLift less kBodyTop.
constexpr int kBadgeLift = 36;
constexpr int kRing = 2;
// The body starts a little under the banner; the badge rises 36 above that.
constexpr int kBodyTop = QorSpace::s12;

// The large badge inside a thin ring of the surface colour, which parts it from the banner.
class RingedBadge : public QWidget {
 public:
  explicit RingedBadge(const TeamIdentity& identity) {
    setObjectName(QStringLiteral("team-header-badge"));
    auto* badge = new TeamBadge(identity, TeamBadgeSize::l, std::nullopt, this);
    const int side = teamBadgeSide(TeamBadgeSize::l);
    badge->setGeometry(kRing, kRing, side, side);
    // The ring adds kRing on both sides. The size has to be fixed here because framesFor() reads
    // badge_->size() to place everything else.
    setFixedSize(side + 2 * kRing, side + 2 * kRing);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::surface());
    // A parent paints before its children, so the badge covers the middle of this disc and the rim
    // stays visible.
    p.drawEllipse(QRectF(rect()));
  }
};

QFont chipFont() {
  QFont f = QorType::bodyStyle().font;
  f.setWeight(QFont::DemiBold);
  return f;
}

}  // namespace

// ---- MetaChip ----

MetaChip::MetaChip(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) {
  // Reads the member, since the parameter has already been moved from.
  setAccessibleName(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MetaChip::sizeHint() const {
  const QFontMetricsF fm(chipFont());
  // Measured with the same chipFont() that paintEvent() draws with; rounding up keeps a fractional
  // text width from being clipped.
  return {int(std::ceil(fm.horizontalAdvance(label_))) + 2 * QorSpace::s8, int(std::ceil(fm.height())) + 2 * 3};
}

void MetaChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surfaceLight());
  // The half-pixel inset centres the 1 px pen on the outer pixels; without it half of the border
  // would fall outside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.setFont(chipFont());
  p.setPen(QorColors::textSecondary());
  p.drawText(QRectF(rect()), Qt::AlignCenter, label_);
}

// ---- TeamHeaderBanner ----

TeamHeaderBanner::TeamHeaderBanner(const TeamIdentity& identity, double height, QWidget* parent)
    : QWidget(parent),
      slash_{CardBackground::slash, identity.primaryColor(),
             hexToColor(identity.secondaryHex()).value_or(QorColors::primary())} {
  setObjectName(QStringLiteral("team-header-banner"));
  // framesFor() rounds the height in the same way, so the body starts from the strip's real bottom
  // edge.
  setFixedHeight(int(std::lround(height)));
  if (identity.bannerUrl() && !identity.bannerUrl()->isEmpty()) {
    loading_ = true;
    // Nothing waits for this task, and the banner may be destroyed before it ends; the QPointer
    // lets load() notice that.
    startDetached(load(QPointer<TeamHeaderBanner>(this), *identity.bannerUrl()));
  }
}

// The texture to paint now, or none while a picture is loading or once one is held. The strip
// therefore stays unpainted during a load instead of flashing the slash first.
std::optional<CardTexturePainter> TeamHeaderBanner::texture() const {
  if (loading_ || !image_.isNull()) return std::nullopt;
  return slash_;
}

QCoro::Task<> TeamHeaderBanner::load(QPointer<TeamHeaderBanner> self, QString url) {
  std::optional<QImage> image;
  try {
    image = co_await loadKitImage(url);
  } catch (...) {
    // The slash texture takes its place.
  }
  // The widget may have gone during the await, so this check must come before any member is
  // touched. A failed load also gets here, which is what clears loading_ and lets the texture
  // show.
  if (!self) co_return;
  self->loading_ = false;
  if (image && !image->isNull()) {
    // Kept at twice the window's width, not at the stored size.
    const QWidget* window = self->window();
    const int pixels = int(std::lround(2.0 * std::max(1, window ? window->width() : self->width())));
    // Only ever scales down: in a window 800 wide the limit is 1600, so a 3000 px picture shrinks
    // to 1600 and a 1200 px one is kept as it is.
    self->image_ = image->width() > pixels ? image->scaledToWidth(pixels, Qt::SmoothTransformation) : *image;
  }
  self->update();
}

void TeamHeaderBanner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) {
    // Covers the strip: scaled to fill it, the middle kept.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF img = image_.size();
    // The larger ratio fills both directions. An image of 1600x400 in a strip of 800x100 gives
    // max(0.5, 0.25) = 0.5, so it is drawn at 800x200 from y = -50, losing 50 px at top and
    // bottom.
    const double k = std::max(width() / img.width(), height() / img.height());
    const QSizeF shown = img * k;
    p.drawImage(QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image_);
    return;
  }
  if (auto texture = this->texture()) texture->paint(p, size());
}

// ---- TeamHeader ----

TeamHeader::TeamHeader(TeamIdentity identity, QString divisionLabel, QWidget* trailing, double bannerHeight,
                       QWidget* parent)
    : QWidget(parent), bannerHeight_(bannerHeight) {
  setObjectName(QStringLiteral("team-header"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Parent layouts consult heightForWidth() only when the policy carries this flag.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);

  banner_ = new TeamHeaderBanner(identity, bannerHeight_, this);
  kit_ = new KitSwatch(identity, KitSwatchSize::l, QString(), std::nullopt, std::nullopt, this);
  badge_ = new RingedBadge(identity);
  badge_->setParent(this);

  const QorTextStyle heading = QorType::headingStyle(QorColors::textPrimary(), 800);
  QFont tagFont = QorType::bodyStyle().font;
  tagFont.setWeight(QFont::Bold);
  const bool tag = identity.tag() && !identity.tag()->isEmpty();
  name_ = new NameTagText(identity.name(), heading.font, heading.color, tag ? u'[' + *identity.tag() + u']' : QString(),
                          tagFont, QorColors::textSecondary(), 2);
  name_->setObjectName(QStringLiteral("team-header-name"));

  // Stays null for a missing or empty motto, and the column below then leaves the line out.
  QorTextLine* motto = nullptr;
  if (identity.motto() && !identity.motto()->isEmpty()) {
    motto = new QorTextLine(u'"' + *identity.motto() + u'"');
    motto->setObjectName(QStringLiteral("team-header-motto"));
    QFont f = QorType::bodyStyle().font;
    f.setItalic(true);
    motto->setTextFont(f);
    motto->setColor(QorColors::textSecondary());
  }
  std::vector<ui::Item> chips;
  if (!divisionLabel.isEmpty()) {
    auto* chip = new MetaChip(divisionLabel);
    chip->setObjectName(QStringLiteral("team-header-division"));
    chips.push_back(chip);
  }
  if (identity.foundedYear()) {
    auto* chip = new MetaChip(QStringLiteral("Est. ") + QString::number(*identity.foundedYear()));
    chip->setObjectName(QStringLiteral("team-header-founded"));
    chips.push_back(chip);
  }
  info_ = new QWidget(this);
  info_->setObjectName(QStringLiteral("team-header-info"));
  using namespace ui;
  Column{gap(QorSpace::s4), name_, when(motto != nullptr, Item(motto)),
         when(!chips.empty(), Item(Wrap{gap(QorSpace::s8, QorSpace::s4), chips})),
         when(trailing != nullptr, Item(trailing)), Stretch{}}
      .into(info_);
  // info_ was created after the badge and would otherwise stack above it; the badge must also stay
  // over the banner it overlaps.
  badge_->raise();
}

int TeamHeader::bodyWidth(int width) {
  return std::max(0, width - 2 * kInset);
}

// Works out every child's rectangle and the total height for a width without moving anything, so
// it can answer for widths the header does not have.
TeamHeader::Frames TeamHeader::framesFor(int width) const {
  Frames f;
  const int top = int(std::lround(bannerHeight_)) + kBodyTop;
  const QSize badge = badge_->size(), kit = KitSwatch::boxOf(KitSwatchSize::l);
  f.badge = QRect(QPoint(kInset, top - kBadgeLift), badge);
  f.kit = QRect(QPoint(f.badge.right() + 1 + kGap, top), kit);
  const int body = bodyWidth(width);
  // The name and chips wrap, so the height depends on the width given. Qt reports -1 for an
  // invalid hint, hence the clamp to 0.
  auto infoHeight = [&](int w) {
    const int h = info_->layout() && info_->layout()->hasHeightForWidth() ? info_->layout()->heightForWidth(w)
                                                                          : info_->sizeHint().height();
    return std::max(h, 0);
  };
  // With a body of 400 or more the info column sits to the right of the kit; at 399 it drops below
  // the badge and kit and takes the full body width.
  if (body >= 400) {
    // QRect::right() and bottom() are the last pixel inside (x + width - 1), so 1 is added here
    // and below to get the true edge.
    const int x = f.kit.right() + 1 + QorSpace::s16;
    const int w = std::max(0, kInset + body - x);
    f.info = QRect(x, top, w, infoHeight(w));
  } else {
    const int y = std::max(f.badge.bottom(), f.kit.bottom()) + 1 + kGap;
    f.info = QRect(kInset, y, body, infoHeight(body));
  }
  // Beside the kit, the info column can be shorter than the badge or kit, so the lowest of the
  // three decides the height.
  f.height = std::max({f.badge.bottom(), f.kit.bottom(), f.info.bottom()}) + 1 + QorSpace::s16;
  return f;
}

int TeamHeader::heightForWidth(int width) const {
  return framesFor(width).height;
}

QSize TeamHeader::sizeHint() const {
  return {720, heightForWidth(720)};
}

QSize TeamHeader::minimumSizeHint() const {
  // The height belongs to the 240 width, where the info column is stacked below and so needs more
  // room than in the wide arrangement.
  return {240, heightForWidth(240)};
}

void TeamHeader::resizeEvent(QResizeEvent*) {
  const Frames f = framesFor(width());
  // Only the width follows the header; the strip keeps the height fixed in its constructor.
  banner_->setGeometry(0, 0, width(), banner_->height());
  badge_->setGeometry(f.badge);
  kit_->setGeometry(f.kit);
  info_->setGeometry(f.info);
}

}  // namespace qor
