/*
 * Measures and paints one message row. geometry() does the measuring with the same strings and
 * fonts that paint() draws, and every position comes from it: height() returns its last field, and
 * paint() draws into its rectangles. The layout is not cached, so each call computes it again from
 * the width passed in, the message and its standing. Pictures come from a DmThreadImages that the
 * row holds weakly and first asks while painting.
 */
#include "app/features/mail_dm/views/dm_bubble_row.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/features/mail_dm/services/forum_upload_url.h"
#include "app/features/mail_dm/views/dm_thread_images.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qor {

namespace {

constexpr int kSidePad = 16;
constexpr int kInnerX = 12;
constexpr int kInnerY = 8;
constexpr int kChipHeight = 28;
constexpr int kReactionHeight = 24;
constexpr char16_t kPaperClip = 0xe226;    // attach_file
constexpr char16_t kBrokenImage = 0xe3ad;  // broken_image

QFont bodyFont() {
  return QorType::font(14);
}
QFont smallFont(int weight = 400) {
  return QorType::font(12, weight);
}

QColor alpha(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

}  // namespace

// geometry() and paint() both ask this, so the box measured for an attachment fits what is drawn
// into it.
bool dmAttachmentShownInline(const DmAttachment& attachment) {
  if (!attachment.isImage()) return false;
  return forumUploadPathOf(attachment).has_value() || isBackendStorageLink(attachment.url);
}

DmBubbleRow::DmBubbleRow(DmMessage message, bool mine, Standing standing, std::optional<QString> myRiderId,
                         QPointer<DmThreadImages> images)
    : message_(std::move(message)),
      mine_(mine),
      standing_(standing),
      me_(std::move(myRiderId)),
      images_(std::move(images)) {}

QString DmBubbleRow::actionText() const {
  switch (standing_) {
    case Standing::failed:
      return QStringLiteral("Retry");
    case Standing::unknown:
      return QStringLiteral("Check again");
    default:
      return {};
  }
}

// The failed and unknown texts end in a separator because the action's words are drawn directly
// after them, in a bolder font and a rectangle of their own. Only stored messages get the edited
// mark.
QString DmBubbleRow::timeLineText() const {
  switch (standing_) {
    case Standing::sending:
      return QStringLiteral("Sending…");
    case Standing::failed:
      return QStringLiteral("Not sent · ");
    case Standing::unknown:
      return QStringLiteral("Not confirmed · ");
    case Standing::stored:
      break;
  }
  QString line = message_.timeAgo();
  if (message_.editedAt) line += QStringLiteral(" (edited)");
  return line;
}

DmBubbleGeometry DmBubbleRow::geometry(int width) const {
  DmBubbleGeometry g;
  // Side padding stays free on both sides, plus 40 pixels on the far one, but the bubble's limit
  // never drops below 120. A row 400 wide gives 400 - 32 - 40 = 328 for the bubble and 328 - 24 =
  // 304 for its content.
  const int maxBubble = std::max(120, std::min(kMaxBubbleWidth, width - 2 * kSidePad - 40));
  const int contentMax = maxBubble - 2 * kInnerX;
  int contentWidth = 0;
  int y = kInnerY;

  if (!message_.body.isEmpty()) {
    const QFontMetrics fm(bodyFont());
    // Measured with the wrap and tab flags that paint() passes to drawText(); other flags could
    // break the lines elsewhere and make the height wrong. The very tall rectangle leaves the
    // height unlimited.
    const QRect r =
        fm.boundingRect(QRect(0, 0, contentMax, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, message_.body);
    g.text = QRect(0, y, std::min(contentMax, r.width() + 1), r.height());
    contentWidth = std::max(contentWidth, g.text.width());
    y += r.height();
  }
  const QFontMetrics small(smallFont());
  for (int i = 0; i < message_.attachments.size(); ++i) {
    const DmAttachment& a = message_.attachments[i];
    y += i == 0 && !message_.body.isEmpty() ? 6 : (i == 0 ? 0 : 4);
    QRect box;
    if (dmAttachmentShownInline(a)) {
      int w = std::min(contentMax, kPictureWidth);
      int h = kPictureHeight;
      // The size comes from the attachment's own numbers, not from the loaded picture; without
      // positive ones the box keeps its full size and no division by zero can occur. With 304 to
      // fill, 1600 x 900 gives 304 x 171. A 1000 x 2000 picture would be 608 high, so it is held
      // to 220 and the width becomes 220 / 2 = 110.
      if (a.width && a.height && *a.width > 0 && *a.height > 0) {
        const double ratio = double(*a.height) / double(*a.width);
        h = std::clamp(int(w * ratio), 48, kPictureHeight);
        if (h == kPictureHeight) w = std::clamp(int(kPictureHeight / ratio), 48, w);
      }
      box = QRect(0, y, w, h);
    } else {
      // The 40 covers the 30 pixels left of the name and the 8 right of it in paint(), with 2 to
      // spare. A longer name is capped here and elided there.
      box = QRect(0, y, std::min(contentMax, small.horizontalAdvance(a.name) + 40), kChipHeight);
    }
    g.attachments.append(box);
    contentWidth = std::max(contentWidth, box.width());
    y += box.height();
  }
  y += 4;
  const QString line = timeLineText();
  const QString action = actionText();
  const int lineWidth = small.horizontalAdvance(line);
  const int actionWidth = action.isEmpty() ? 0 : QFontMetrics(smallFont(700)).horizontalAdvance(action);
  g.timeLine = QRect(0, y, lineWidth, small.height());
  // Grown by 6 pixels above and below as a larger click target; the words are drawn vertically
  // centred, so they still line up with the time line.
  if (!action.isEmpty()) g.action = QRect(lineWidth, y - 6, actionWidth, small.height() + 12);
  contentWidth = std::max(contentWidth, lineWidth + actionWidth);
  y += small.height() + kInnerY;

  const int bubbleWidth = contentWidth + 2 * kInnerX;
  const int left = mine_ ? width - kSidePad - bubbleWidth : kSidePad;
  const int top = 3;
  g.bubble = QRect(left, top, bubbleWidth, y);
  // Until here the rectangles count from the content's left edge and the bubble's top. Their y
  // already includes kInnerY, so only the x shift adds padding.
  const QPoint shift(left + kInnerX, top);
  g.text.translate(shift);
  for (QRect& r : g.attachments) r.translate(shift);
  g.timeLine.translate(shift);
  if (!g.action.isNull()) g.action.translate(shift);

  int bottom = g.bubble.bottom() + 1;
  if (message_.hasReactions()) {
    const QFontMetrics emoji(bodyFont());
    const QFontMetrics count(smallFont(700));
    int x = 0;
    int rowY = bottom + 4;
    QList<QRect> chips;
    for (auto it = message_.reactions.cbegin(); it != message_.reactions.cend(); ++it) {
      const int w =
          8 + emoji.horizontalAdvance(it.key()) + 4 + count.horizontalAdvance(QString::number(it->size())) + 8;
      // A chip that would pass maxBubble starts a new line, except at x = 0: there a chip too wide
      // for any line would only leave an empty one above it.
      if (x > 0 && x + w > maxBubble) {
        x = 0;
        rowY += kReactionHeight + 3;
      }
      chips.append(QRect(x, rowY, w, kReactionHeight));
      g.reactionTexts.append(it.key());
      x += w + 5;
    }
    for (QRect& r : chips) {
      // Under my bubble the chips end at its right edge.
      r.translate(mine_ ? width - kSidePad - std::min(maxBubble, x - 5) : kSidePad, 0);
      g.reactions.append(r);
    }
    bottom = rowY + kReactionHeight;
  }
  g.height = bottom + 3;
  return g;
}

int DmBubbleRow::height(int width) const {
  return geometry(width).height;
}

void DmBubbleRow::paint(QPainter& painter, const QRect& rect, const ui::ListRowState& state) const {
  Q_UNUSED(state);
  const DmBubbleGeometry g = geometry(rect.width());
  painter.save();
  painter.translate(rect.topLeft());
  painter.setRenderHint(QPainter::Antialiasing);
  if (standing_ != Standing::stored) painter.setOpacity(0.6);

  const QColor primary = QorColors::primary();
  painter.setPen(QPen(mine_ ? alpha(primary, 0.4) : QorColors::border(), 1));
  painter.setBrush(mine_ ? alpha(primary, 0.18) : alpha(QorColors::surfaceLight(), 0.5));
  painter.drawRoundedRect(QRectF(g.bubble).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

  if (!message_.body.isEmpty()) {
    painter.setFont(bodyFont());
    painter.setPen(QorColors::textPrimary());
    painter.drawText(g.text, Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop, message_.body);
  }
  for (int i = 0; i < message_.attachments.size() && i < g.attachments.size(); ++i) {
    const DmAttachment& a = message_.attachments[i];
    const QRect box = g.attachments[i];
    if (dmAttachmentShownInline(a)) {
      QPainterPath clip;
      clip.addRoundedRect(QRectF(box), 8, 8);
      painter.fillPath(clip, alpha(QorColors::surfaceLight(), 0.7));
      // Asking for the state is what starts the load on the first paint. While it runs only the
      // tinted plate shows; without a DmThreadImages the picture counts as broken.
      DmThreadImages::State st = images_ ? images_->stateOf(a) : DmThreadImages::State::broken;
      const QImage* image = images_ ? images_->image(a) : nullptr;
      if (st == DmThreadImages::State::loaded && image) {
        painter.save();
        painter.setClipPath(clip);
        // Scaled to cover the box, centred and cut by the clip: a 920 x 690 picture in a 304 x 171
        // box becomes 304 x 228 and loses about 28 pixels above and below.
        const QSize fitted = image->size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, *image);
        painter.restore();
      } else if (st == DmThreadImages::State::broken) {
        drawMaterialIcon(painter, QRectF(box), kBrokenImage, 28, QorColors::textMuted());
      }
    } else {
      painter.setPen(QorColors::border());
      painter.setBrush(alpha(QorColors::surfaceLight(), 0.6));
      painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
      drawMaterialIcon(painter, QRectF(box.left() + 6, box.top(), 18, box.height()), kPaperClip, 16,
                       QorColors::textSecondary());
      painter.setFont(smallFont());
      painter.setPen(QorColors::textPrimary());
      const QRect label = box.adjusted(30, 0, -8, 0);
      painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(smallFont()).elidedText(a.name, Qt::ElideRight, label.width()));
    }
  }
  painter.setFont(smallFont());
  painter.setPen(standing_ == Standing::failed ? QorColors::error() : QorColors::textMuted());
  painter.drawText(g.timeLine, Qt::AlignLeft | Qt::AlignVCenter, timeLineText());
  if (!g.action.isNull()) {
    // The action is drawn at full strength although the rest of the message is dimmed, so the
    // opacity has to be set again before the reactions.
    painter.setOpacity(1.0);
    painter.setFont(smallFont(700));
    painter.setPen(primary);
    painter.drawText(g.action, Qt::AlignLeft | Qt::AlignVCenter, actionText());
  }

  painter.setOpacity(standing_ == Standing::stored ? 1.0 : 0.6);
  int i = 0;
  // Reactions and rectangles are paired by position, which works because geometry() walks the same
  // container in the same order.
  for (auto it = message_.reactions.cbegin(); it != message_.reactions.cend() && i < g.reactions.size(); ++it, ++i) {
    const QRect chip = g.reactions[i];
    const bool minePick = me_ && it->contains(*me_);
    painter.setPen(minePick ? alpha(primary, 0.5) : alpha(QorColors::border(), 0.5));
    painter.setBrush(minePick ? alpha(primary, 0.15) : alpha(QorColors::surfaceLight(), 0.5));
    painter.drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.setFont(bodyFont());
    painter.setPen(QorColors::textPrimary());
    // The 8 and 4 pixel gaps repeat those summed in geometry(); change them together.
    const int emojiWidth = QFontMetrics(bodyFont()).horizontalAdvance(it.key());
    painter.drawText(QRect(chip.left() + 8, chip.top(), emojiWidth, chip.height()), Qt::AlignVCenter, it.key());
    painter.setFont(smallFont(700));
    painter.setPen(minePick ? primary : QorColors::textSecondary());
    painter.drawText(QRect(chip.left() + 8 + emojiWidth + 4, chip.top(), chip.width(), chip.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::number(it->size()));
  }
  painter.restore();
}

QString DmBubbleRow::accessibleText() const {
  QString text = (mine_ ? QStringLiteral("You: ") : message_.sender.displayName + QStringLiteral(": ")) + message_.body;
  for (const DmAttachment& a : message_.attachments) text += QStringLiteral(", file ") + a.name;
  return text + QStringLiteral(", ") + timeLineText() + actionText();
}

}  // namespace qor
