/*
 * Draws a winner's caption from one Fields value and works out how tall it must be. heightForWidth
 * adds up the same fonts and gaps that paintEvent steps through from top to bottom, so a change to
 * one needs the same change in the other. The setters change only progress and compactness, and
 * skip the work when nothing differs.
 */
#include "app/core/feedback/broadcast/lower_third.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

QFont captionFont() {
  QFont f = QorType::captionStyle(std::nullopt, 800).font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
  return f;
}
QFont nameFont(bool compact) {
  return (compact ? QorType::headingStyle(std::nullopt, 800) : QorType::titleStyle(std::nullopt, 800)).font;
}
QFont sublineFont() {
  return QorType::captionStyle().font;
}

}  // namespace

// The accessible line is put together once here; no setter changes the caption, name or subline it
// is made of.
LowerThird::LowerThird(Fields fields, QWidget* parent) : QWidget(parent), fields_(std::move(fields)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(fields_.caption + QStringLiteral(": ") + fields_.name + QStringLiteral(", ") + fields_.subline);
}

void LowerThird::setProgress(double progress) {
  // Clamping comes before the comparison, so a value of 1.3 on a finished underline counts as 1
  // and causes no repaint.
  progress = std::clamp(progress, 0.0, 1.0);
  if (progress == fields_.progress) return;
  fields_.progress = progress;
  update();
}

void LowerThird::setCompact(bool compact) {
  if (compact == fields_.compact) return;
  fields_.compact = compact;
  // The compact form has a narrower block and another name font, so the layout must ask for the
  // height again; progress never affects the height.
  updateGeometry();
  update();
}

QString LowerThird::mark() const {
  // Without a team id the block carries the tag as text.
  if (!fields_.teamId) return fields_.teamTag.value_or(QString());
  // With one, the team's mark as the badge cache knows it, else from the
  // name and tag given for a team it does not know.
  return TeamBadgeCache::instance().identityOf(*fields_.teamId, fields_.teamName, fields_.teamTag).monogram();
}

QSize LowerThird::sizeHint() const {
  return {480, heightForWidth(480)};
}

int LowerThird::heightForWidth(int width) const {
  // The 32 is the 16 px on either side of the text in paintEvent: at 480 px, not compact, 480 - 72
  // - 32 leaves 376 px for wrapping. The floor of 40 keeps a very narrow width from giving a
  // useless wrap width.
  const qreal textWidth = std::max<qreal>(40, width - blockWidth() - 32);
  const QFontMetrics sub(sublineFont());
  const int sublineHeight =
      fields_.subline.isEmpty()
          ? 0
          : std::min(2 * sub.lineSpacing(),
                     sub.boundingRect(QRect(0, 0, int(textWidth), 1000), Qt::TextWordWrap, fields_.subline).height());
  const int h = 8 + QFontMetrics(captionFont()).height() + QFontMetrics(nameFont(fields_.compact)).height() + 4 + 2 +
                4 + sublineHeight + 8;
  // Never lower than the block is wide, so the team block is at least square.
  return std::max(h, int(blockWidth()));
}

void LowerThird::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Fields& f = fields_;
  p.fillRect(rect(), broadcast::panel());
  const QRectF block(0, 0, blockWidth(), height());
  p.fillRect(block, f.teamColor);
  p.setFont(QorType::bodyStyle(std::nullopt, 800).font);
  p.setPen(broadcast::mainText());
  p.drawText(block, Qt::AlignCenter, mark());

  const qreal left = blockWidth() + 16;
  const qreal textWidth = std::max<qreal>(0, width() - left - 16);
  qreal y = 8;
  const QFont caption = captionFont();
  p.setFont(caption);
  p.setPen(f.teamColor);
  const int captionHeight = QFontMetrics(caption).height();
  p.drawText(QRectF(left, y, textWidth, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(caption).elidedText(f.caption.toUpper(), Qt::ElideRight, int(textWidth)));
  y += captionHeight;
  const QFont name = nameFont(f.compact);
  const int nameHeight = QFontMetrics(name).height();
  p.setFont(name);
  p.setPen(broadcast::mainText());
  p.drawText(QRectF(left, y, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetrics(name).elidedText(f.name, Qt::ElideRight, int(textWidth)));
  y += nameHeight + 4;
  // Clamped again because the constructor takes the progress as given; only setProgress limits it.
  p.fillRect(QRectF(left, y, textWidth * std::clamp(f.progress, 0.0, 1.0), 2), f.teamColor);
  y += 2 + 4;
  if (!f.subline.isEmpty()) {
    const QFont sub = sublineFont();
    p.setFont(sub);
    p.setPen(broadcast::secondaryText());
    p.drawText(QRectF(left, y, textWidth, 2 * QFontMetrics(sub).lineSpacing()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, f.subline);
  }
}

}  // namespace qor
