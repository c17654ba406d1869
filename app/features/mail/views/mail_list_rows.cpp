/*
 * Draws the rows of the mail list and times the pulse of their unread dots. A row owns no widgets:
 * height() says how much room it needs and paint() fills the rectangle it is given. Both rest on
 * the same font helpers and gaps, so a change to one has to be made in the other. For the pulse,
 * shown() collects new keys, a delay passes, play() starts the run, and its frames repaint the
 * viewport, where each unread row asks scaleOf() how large to draw its dot.
 */
#include "app/features/mail/views/mail_list_rows.h"

#include "app/core/feedback/qor_pulse.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/features/mail/models/mail_time.h"
#include "app/features/mail/views/mail_components.h"
#include "lib/ui/motion/motion.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

namespace {

constexpr int kChipHeight = 20;

// Read and unread rows differ in weight, but height() measures with the unread fonts for both, so
// a mail that becomes read keeps its row height.
QFont nameFont(bool unread) {
  return QorType::font(14, unread ? 800 : 600);
}
QFont subjectFont(bool unread) {
  return QorType::font(14, unread ? 700 : 500);
}
QFont captionFont(int weight = 500) {
  return QorType::font(12, weight);
}
QFont kindFont() {
  QFont f = QorType::font(10, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return f;
}

// The kind chip: the tag's icon and label in upper case inside an outline.
int paintKindChip(QPainter& p, qreal x, qreal y, const MailKindTag& tag, bool active, qreal maxWidth) {
  const QColor colour = active ? QorColors::primary() : QorColors::textMuted();
  const QString label = tag.label().toUpper();
  const QFontMetrics fm(kindFont());
  // 8 before the icon, 12 for it, 4 after it, the text, then 12: a label 40 px wide gives 76. The
  // text box starts 24 px in and is width - 32 wide, here 44, so a label that has its full room is
  // not elided. When maxWidth is smaller, the label ends in an ellipsis instead.
  const int width = int(std::min<qreal>(maxWidth, 8 + 12 + 4 + fm.horizontalAdvance(label) + 12));
  const QRectF r(x, y, width, kChipHeight);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(qorWithOpacity(colour, 0.35), 1));
  // The half pixel inset keeps the 1 px outline inside the rectangle and on whole pixels. The
  // radius exceeds half the height, so Qt limits it and the ends come out round.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  drawMailIcon(p, QRectF(x + 8, y + 4, 12, 12), tag.icon(), 12, colour);
  p.setFont(kindFont());
  p.setPen(colour);
  p.drawText(QRectF(x + 24, y, width - 32, kChipHeight), Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(label, Qt::ElideRight, width - 32));
  return width;
}

// Returns the width used, or 0 with nothing painted when room is short. The text starts 24 px in
// and 8 px stay free after it, so below 32 px its box would have a negative width.
int paintLabelChip(QPainter& p, qreal x, qreal y, const QString& name, qreal maxWidth) {
  const QFont font = QorType::font(11, 700);
  const QFontMetrics fm(font);
  const int width = int(std::min<qreal>(maxWidth, 8 + 12 + 4 + fm.horizontalAdvance(name) + 12));
  if (width < 32) return 0;
  const QRectF r(x, y, width, kChipHeight);
  p.setBrush(QorColors::surfaceLight());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  drawMailIcon(p, QRectF(x + 8, y + 4, 12, 12), QStringLiteral("bookmark_border"), 12, QorColors::textMuted());
  p.setFont(font);
  p.setPen(QorColors::textPrimary());
  p.drawText(QRectF(x + 24, y, width - 32, kChipHeight), Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(name, Qt::ElideRight, width - 32));
  return width;
}

}  // namespace

MailRowItem::MailRowItem(MailListItem item, bool isOpen, bool dense, QHash<QString, QString> labelNames)
    : item_(std::move(item)), open_(isOpen), dense_(dense), labelNames_(std::move(labelNames)) {}

// With a name and a subject line of 19 px each, the lines come to 19 + 2 + 19 + 6 + 20 = 66, so a
// row is 90 px high, or 82 when dense. The gaps are the steps that y takes in paint().
int MailRowItem::height(int) const {
  const int pad = dense_ ? 8 : 12;
  // Every row has the same lines: measured once per pair of fonts, not per
  // row, so a list of thousands is laid out in a frame.
  static QString measuredFor;
  static int lines = 0;
  const QFont name = nameFont(true);
  const QFont subject = subjectFont(true);
  // The cache is shared by all rows and keyed by both fonts, so a changed font is measured again.
  // The padding stays out of it because dense and roomy rows have the same lines.
  const QString fonts = name.key() + u'|' + subject.key();
  if (fonts != measuredFor) {
    lines = QFontMetrics(name).height() + 2 + QFontMetrics(subject).height() + 6 + kChipHeight;
    measuredFor = fonts;
  }
  return std::max(64, pad * 2 + lines);
}

MailDotPulse::MailDotPulse(QObject* parent)
    : QObject(parent), run_(this, [this] {
        // The repaint follows even when the run is over, since it brings the dots back to their
        // rest size.
        if (!run_.isRunning()) playing_.clear();
        if (viewport_) viewport_->update();
      }) {}

// shownNow_ is replaced on each call while seen_ keeps growing, so a dot that goes and comes back
// does not pulse a second time.
void MailDotPulse::shown(const QStringList& unreadKeys) {
  shownNow_ = QSet<QString>(unreadKeys.begin(), unreadKeys.end());
  QSet<QString> fresh;
  for (const QString& key : unreadKeys)
    if (!seen_.contains(key)) fresh.insert(key);
  // Keys count as seen before the checks below, so dots first shown without a viewport or under
  // reduced motion do not pulse later.
  seen_.unite(fresh);
  if (fresh.isEmpty() || !viewport_ || !qorAnimate(viewport_)) return;
  pending_.unite(fresh);
  // A delay under way is not restarted; new keys join its batch. One that arrives 300 ms into the
  // delay plays after another 190 ms.
  if (delay_.isActive()) return;
  delay_ = clock().singleShot(std::chrono::duration_cast<Micros>(kDelay), [this] { play(); });
}

// The delay is 90 ms longer than the run, and the next delay starts after this one has fired, so a
// batch has time to finish before another replaces playing_.
void MailDotPulse::play() {
  // A dot that went (read, or out of the list) meanwhile does not play.
  playing_ = pending_ & shownNow_;
  pending_.clear();
  if (!playing_.isEmpty()) run_.start(kDuration, CubicBezier::linear());
}

double MailDotPulse::scaleOf(const QString& caseKey) const {
  if (!run_.isRunning() || !playing_.contains(caseKey)) return 1;
  return QorPulse::scaleAt(run_.linearProgress(), 1, kPeak);
}

// Ends 5 px short of the row's right edge. paint() stops its text 48 px before that edge, which
// keeps it clear of the button.
QRect MailRowItem::menuRect(const QRect& rect) {
  return QRect(rect.right() - 44, rect.center().y() - 22, 40, 44);
}

void MailRowItem::paint(QPainter& p, const QRect& rect, const ui::ListRowState& state) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = QorColors::primary();
  // Open or selected outweighs unread, and hovering lifts a plain row to 0.06. A row that is
  // already tinted looks the same under the pointer.
  qreal tint = 0;
  if (open_ || state.selected) tint = 0.14;
  else if (item_.unread) tint = 0.06;
  if (state.hovered) tint = std::max(tint, 0.06);
  p.fillRect(rect, qorWithOpacity(QorColors::background(), 0.86));
  if (tint > 0) p.fillRect(rect, qorWithOpacity(accent, tint));
  if (item_.unread || open_) p.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), accent);
  p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), QorColors::borderSubtle());

  const int pad = dense_ ? 8 : 12;
  const int avatar = dense_ ? 40 : 44;
  const int left = rect.left() + 13;
  // Conversation rows keep their avatar even when a check is set; they have no menu button either.
  if (check_ && !item_.isConversation()) {
    // Selecting: a check box in the avatar's place.
    const QRectF box(left + (avatar - 20) / 2.0, rect.top() + pad + (avatar - 20) / 2.0, 20, 20);
    p.setPen(QPen(*check_ ? accent : QorColors::textMuted(), 2));
    p.setBrush(*check_ ? accent : Qt::transparent);
    p.drawRoundedRect(box, 4, 4);
    if (*check_) {
      p.setPen(QPen(QorColors::onPrimary(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QPointF a(box.left() + 4.5, box.center().y()), b(box.left() + 8.5, box.bottom() - 5), c(box.right() - 4, box.top() + 5);
      p.drawPolyline(QList<QPointF>{a, b, c});
    }
  } else {
    paintMailSenderAvatar(p, QRectF(left, rect.top() + pad, avatar, avatar), item_.sender);
  }

  const bool menu = !item_.isConversation();
  const int x = left + avatar + 12;
  const int right = rect.right() - (menu ? 48 : 16);
  int y = rect.top() + pad;

  // First line: sender (and role), muted and pinned marks, time, unread dot.
  const QFontMetrics nameFm(nameFont(item_.unread));
  const int lineH = nameFm.height();
  const QString time = mailTime(item_.eventAt);
  const QFont timeFont = captionFont(item_.unread ? 800 : 500);
  const int timeW = QFontMetrics(timeFont).horizontalAdvance(time);
  // The right end of the free space, moved left by each mark as it is drawn. With right at 300, an
  // unread mail has its dot centred at 296 and a 40 px time from 246 to 286, and the next mark
  // ends at 240.
  int trailing = right;
  if (item_.unread) {
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // The dot grows about a fixed centre, from 4 to 6.4 px at the peak, which stays within the 14
    // px kept free before the time.
    const double r = 4 * (pulse_ ? pulse_->scaleOf(item_.caseKey) : 1.0);
    p.drawEllipse(QPointF(trailing - 4, y + lineH / 2.0), r, r);
    trailing -= 14;
  }
  p.setFont(timeFont);
  p.setPen(item_.unread ? accent : QorColors::textMuted());
  p.drawText(QRect(trailing - timeW, y, timeW, lineH), Qt::AlignVCenter | Qt::AlignRight, time);
  trailing -= timeW + 6;
  if (item_.starred) {
    drawMailIcon(p, QRectF(trailing - 14, y + lineH / 2.0 - 7, 14, 14), QStringLiteral("push_pin"), 14,
                 QorColors::textMuted());
    trailing -= 18;
  }
  if (item_.muted) {
    drawMailIcon(p, QRectF(trailing - 14, y + lineH / 2.0 - 7, 14, 14), QStringLiteral("notifications_off"), 14,
                 QorColors::textMuted());
    trailing -= 18;
  }
  const int nameSpace = std::max(0, trailing - x);
  p.setFont(nameFont(item_.unread));
  p.setPen(QorColors::textPrimary());
  const QString name = nameFm.elidedText(item_.sender.name, Qt::ElideRight, nameSpace);
  p.drawText(QRect(x, y, nameSpace, lineH), Qt::AlignVCenter | Qt::AlignLeft, name);
  // The role follows a name shown in full; once the name is elided there is no room left for it.
  if (item_.sender.role && name == item_.sender.name) {
    const int used = nameFm.horizontalAdvance(name);
    const QFontMetrics roleFm(captionFont());
    const QString role = roleFm.elidedText(QStringLiteral("  · ") + *item_.sender.role, Qt::ElideRight,
                                           std::max(0, nameSpace - used));
    p.setFont(captionFont());
    p.setPen(QorColors::textSecondary());
    p.drawText(QRect(x + used, y, std::max(0, nameSpace - used), lineH), Qt::AlignVCenter | Qt::AlignLeft, role);
  }
  y += lineH + 2;

  // Second line: the subject.
  const QFontMetrics subjectFm(subjectFont(item_.unread));
  p.setFont(subjectFont(item_.unread));
  p.setPen(item_.unread ? QorColors::textPrimary() : QorColors::textSecondary());
  p.drawText(QRect(x, y, right - x, subjectFm.height()), Qt::AlignVCenter | Qt::AlignLeft,
             subjectFm.elidedText(item_.subject, Qt::ElideRight, right - x));
  y += subjectFm.height() + 6;

  // Third line: the status or kind chip, then the user's labels it carries.
  qreal cx = x;
  // The status chip takes the place of the kind chip; a row does not show both.
  if (item_.actionHint) {
    const int w = std::min(mailStatusChipWidth(*item_.actionHint), right - x);
    paintMailStatusChip(p, QRectF(cx, y, w, kChipHeight), *item_.actionHint);
    cx += w + 4;
  } else {
    cx += paintKindChip(p, cx, y, item_.tag(), item_.unread, right - x) + 4;
  }
  for (const QString& id : item_.labels) {
    const auto it = labelNames_.constFind(id);
    // A label id without a known name is skipped and the next one still gets its turn, whereas
    // lack of room ends the line. With right at 300 a chip may start at 267 but not at 268.
    if (it == labelNames_.constEnd()) continue;
    if (cx >= right - 32) break;
    const int w = paintLabelChip(p, cx, y, *it, right - cx);
    if (w == 0) break;
    cx += w + 4;
  }

  if (menu) {
    const QRect m = menuRect(rect);
    drawMailIcon(p, m, QStringLiteral("more_vert"), 20, QorColors::textSecondary());
  }
  p.restore();
}

QString MailRowItem::accessibleText() const {
  QStringList parts;
  // The selection state is read out for an empty box too, but not when no check is set. A read
  // mail gets no word of its own.
  if (check_) parts << (*check_ ? QStringLiteral("Selected") : QStringLiteral("Not selected"));
  if (item_.unread) parts << QStringLiteral("Unread");
  parts << item_.sender.name << item_.subject << mailTime(item_.eventAt);
  return parts.join(QStringLiteral(", "));
}

MailSectionRow::MailSectionRow(QString text, QString key, std::optional<QString> icon)
    : text_(std::move(text)), key_(std::move(key)), icon_(std::move(icon)) {}

int MailSectionRow::height(int) const {
  QFont f = QorType::font(11, 800);
  // 16 px above the caption and 4 below, the 20 that paint() takes off again to find its line. The
  // letter spacing is set there alone, as it makes the text wider and not taller.
  return 16 + QFontMetrics(f).height() + 4;
}

void MailSectionRow::paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const {
  p.save();
  p.fillRect(rect, QorColors::background());
  QFont f = QorType::font(11, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  int x = rect.left() + 16;
  const QRect line(x, rect.top() + 16, rect.width() - 32, rect.height() - 20);
  if (icon_) {
    drawMailIcon(p, QRectF(x, line.center().y() - 7, 14, 14), *icon_, 14, QorColors::textMuted());
    x += 20;
  }
  p.setFont(f);
  p.setPen(QorColors::textMuted());
  p.drawText(QRect(x, line.top(), rect.right() - 16 - x, line.height()), Qt::AlignVCenter | Qt::AlignLeft,
             text_.toUpper());
  p.restore();
}

}  // namespace qor
