/*
 * Draws and builds the small shared parts of the mail views: sender avatars, status chips, the
 * sender line, the history list and the buttons. Avatars and chips are painted by free functions
 * that take a painter and a rectangle, and the widget classes here are thin shells that pass their
 * stored value and own rectangle to them. Icons go through drawMailIcon, which draws nothing when
 * the icon font cannot be had. The builder functions return new widgets under the parent they are
 * given, and set object names by which many of them can be found.
 */
#include "app/features/mail/views/mail_components.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/models/mail_time.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qor {

namespace {

// Serves both league office and desk senders. A sender without an id, or with an id not listed
// here, gets the general account_balance icon.
QString deskIcon(const MailSender& sender) {
  const QString id = sender.id.value_or(QString());
  if (id == u"race") return QStringLiteral("flag");
  if (id == u"finance") return QStringLiteral("account_balance_wallet");
  if (id == u"account") return QStringLiteral("verified_user");
  return QStringLiteral("account_balance");
}

// Measuring and painting of the chip both take their font from here. If one of them used another
// font, the computed width would no longer fit the drawn text.
QFont chipFont() {
  return QorType::font(11, 700);
}

// The fallback for a club without a tag, and the text of a rider's disc.
QString initials(const QString& name) {
  return AvatarCircle::initials(name);
}

// Ink that reads on a disc of `fill`, whatever the palette.
QColor inkOn(const QColor& fill) {
  // Weighs the channels by how bright the eye finds them, on a scale of 0 to 1. Pure yellow gives
  // 0.2126 + 0.7152 = 0.9278, above 0.55, so it gets dark ink; pure red gives 0.2126 and gets
  // white.
  const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
  return luminance > 0.55 ? QColor(0x10, 0x14, 0x18) : QColor(Qt::white);
}

}  // namespace

// The icon name itself is drawn as text, and the icon font turns it into the glyph. Font and pen
// are set between save and restore, so a caller's painter comes back as it was.
void drawMailIcon(QPainter& painter, const QRectF& rect, const QString& name, int pixelSize, const QColor& color) {
  const std::optional<QFont> font = materialIconFont(pixelSize);
  // Without the font the name would show up as a plain word, so the icon is left out.
  if (!font) return;
  painter.save();
  painter.setFont(*font);
  painter.setPen(color);
  painter.drawText(rect, Qt::AlignCenter, name);
  painter.restore();
}

void paintMailSenderAvatar(QPainter& painter, const QRectF& rect, const MailSender& sender) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The avatar is the largest centred square that fits: a rectangle of 60 by 40 gives a 40 px disc
  // with 10 px free at the left and right.
  const qreal size = std::min(rect.width(), rect.height());
  const QRectF disc(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
  switch (sender.kind) {
    case MailSenderKind::leagueOffice: {
      QColor fill = QorColors::primary();
      fill.setAlphaF(0.14);
      QColor edge = QorColors::primary();
      edge.setAlphaF(0.5);
      painter.setBrush(fill);
      painter.setPen(QPen(edge, 1));
      // A 1 px outline is centred on its path, so the half pixel inset keeps it within the disc
      // instead of cut at the edge.
      painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
      drawMailIcon(painter, disc, deskIcon(sender), int(size / 2), QorColors::primary());
      break;
    }
    case MailSenderKind::desk:
      painter.setBrush(QorColors::surfaceLight());
      painter.setPen(QPen(QorColors::border(), 1));
      painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
      drawMailIcon(painter, disc, deskIcon(sender), int(size / 2), QorColors::textSecondary());
      break;
    case MailSenderKind::club: {
      // A club without an id has nothing to derive a colour from, so it gets a neutral disc with a
      // shield icon. The break leaves the whole switch and still reaches the restore at the end.
      if (!sender.id) {
        painter.setBrush(QorColors::surfaceLight());
        painter.setPen(QPen(QorColors::border(), 1));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        drawMailIcon(painter, disc, QStringLiteral("shield"), int(size / 2), QorColors::textSecondary());
        break;
      }
      // The club's badge: a shield in the club's colour with its tag.
      const QColor colour = AvatarCircle::deterministicColor(*sender.id);
      // The outline starts at the left shoulder, peaks at the top centre, runs down the right side
      // to 55% of the height and curves to the bottom tip, then mirrors that on the left. At size
      // 40 the box is 32 wide and 36 high, so the shoulders sit 4.32 px below the peak.
      QPainterPath shield;
      const QRectF r = disc.adjusted(size * 0.1, size * 0.06, -size * 0.1, -size * 0.04);
      shield.moveTo(r.left(), r.top() + r.height() * 0.12);
      shield.lineTo(r.center().x(), r.top());
      shield.lineTo(r.right(), r.top() + r.height() * 0.12);
      shield.lineTo(r.right(), r.top() + r.height() * 0.55);
      shield.quadTo(r.right(), r.bottom() - r.height() * 0.1, r.center().x(), r.bottom());
      shield.quadTo(r.left(), r.bottom() - r.height() * 0.1, r.left(), r.top() + r.height() * 0.55);
      shield.closeSubpath();
      painter.setBrush(colour);
      painter.setPen(QPen(QorColors::border(), 1));
      painter.drawPath(shield);
      // A tag that is present but empty counts as missing, so the badge falls back to the initials
      // of the name.
      const QString tag = sender.tag && !sender.tag->isEmpty() ? *sender.tag : initials(sender.name);
      // The text scales with the badge but stops at 8: size 40 gives int(10.4) = 10, while size 24
      // would give 6 and is raised to 8.
      painter.setFont(QorType::font(std::max(8, int(size * 0.26)), 800));
      painter.setPen(inkOn(colour));
      painter.drawText(r, Qt::AlignCenter, tag);
      break;
    }
    case MailSenderKind::rider: {
      // The colour follows the id, so a rider keeps it when the name changes. Without an id the
      // name decides it.
      const QColor colour = AvatarCircle::deterministicColor(sender.id.value_or(sender.name));
      painter.setBrush(colour);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(disc);
      painter.setFont(QorType::font(std::max(8, int(size * 0.36)), 700));
      painter.setPen(inkOn(colour));
      painter.drawText(disc, Qt::AlignCenter, initials(sender.name));
      break;
    }
  }
  // Balances the save at the top. Each case ends in break rather than return so that this is
  // reached.
  painter.restore();
}

MailSenderAvatar::MailSenderAvatar(MailSender sender, int size, QWidget* parent)
    : QWidget(parent), sender_(std::move(sender)), size_(size) {
  setObjectName(QStringLiteral("mail-sender-avatar"));
  setFixedSize(size, size);
}

void MailSenderAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMailSenderAvatar(painter, rect(), sender_);
}

// The same colour serves the chip's icon and text at full strength, and its fill and edge when
// thinned by alpha. The return after the switch covers a value outside the listed tones.
QColor mailPillToneColor(MailPillTone tone) {
  switch (tone) {
    case MailPillTone::yourTurn:
      return QorColors::primary();
    case MailPillTone::expiresSoon:
      return QorColors::warning();
    case MailPillTone::waiting:
      return QorColors::textSecondary();
    case MailPillTone::closed:
      return QorColors::textMuted();
  }
  return QorColors::textMuted();
}

QString mailPillToneIcon(MailPillTone tone) {
  switch (tone) {
    case MailPillTone::yourTurn:
      return QStringLiteral("priority_high");
    case MailPillTone::expiresSoon:
      return QStringLiteral("hourglass_empty");
    case MailPillTone::waiting:
      return QStringLiteral("schedule");
    case MailPillTone::closed:
      return QStringLiteral("check");
  }
  return {};
}

// The sum is left margin 8, icon 12, gap 4, text, then 12 on the right. A text of 60 px gives a
// chip of 96. These numbers belong with the offsets in paintMailStatusChip and must change
// together with them.
int mailStatusChipWidth(const MailCaseState& state) {
  const QString text = mailStatusText(state).first;
  return 8 + 12 + 4 + QFontMetrics(chipFont()).horizontalAdvance(text) + 12;
}

void paintMailStatusChip(QPainter& painter, const QRectF& rect, const MailCaseState& state) {
  const auto [text, tone] = mailStatusText(state);
  const QColor colour = mailPillToneColor(tone);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = colour;
  fill.setAlphaF(0.14);
  QColor edge = colour;
  edge.setAlphaF(0.45);
  painter.setBrush(fill);
  painter.setPen(QPen(edge, 1));
  // The radius is cut to half the height on a chip lower than 32 px, which gives it fully round
  // ends.
  painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
  const QRectF icon(rect.left() + 8, rect.center().y() - 6, 12, 12);
  drawMailIcon(painter, icon, mailPillToneIcon(tone), 12, colour);
  painter.setFont(chipFont());
  painter.setPen(colour);
  // The text starts 24 px from the left and stops 8 px before the right edge, so its width is the
  // chip's width less 32. At the full width of 96 that leaves 64 for a 60 px text; the 4 spare
  // pixels keep rounding from eliding it.
  const QRectF textRect(icon.right() + 4, rect.top(), rect.right() - 8 - icon.right() - 4, rect.height());
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(chipFont()).elidedText(text, Qt::ElideRight, int(textRect.width())));
  painter.restore();
}

MailStatusChip::MailStatusChip(MailCaseState state, QWidget* parent) : QWidget(parent), state_(std::move(state)) {
  setObjectName(QStringLiteral("mail-status-chip"));
  // Maximum lets a tight layout make the chip narrower than its hint but not wider. The painted
  // text is then elided.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // text() reads the member, which is already set here; the parameter has been moved from by now.
  // The painted text is not otherwise exposed to assistive tools.
  setAccessibleName(text());
}

QSize MailStatusChip::sizeHint() const {
  return {mailStatusChipWidth(state_), QFontMetrics(chipFont()).height() + 4};
}

QString MailStatusChip::text() const {
  return mailStatusText(state_).first;
}

void MailStatusChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMailStatusChip(painter, rect(), state_);
}

// Puts the avatar on the left, the name over a second line in the middle, and the time at the top
// right. The time arrives as finished text and is shown as given.
QWidget* mailSenderLine(const MailSender& sender, const QString& timeText, const std::optional<QString>& addressee,
                        QWidget* parent) {
  auto* name = new QorTextLine(sender.name);
  name->setObjectName(QStringLiteral("mail-detail-sender"));
  name->setTextFont(QorType::bodyStyle(std::nullopt, 800).font);
  name->setColor(&QorColors::textPrimary);
  QStringList parts;
  if (sender.role) parts << *sender.role;
  if (addressee) parts << QStringLiteral("to ") + *addressee;
  // The kind of sender is named only when neither role nor addressee is known, so the second line
  // is not blank. With both, it reads the role, a dot, then "to " and the addressee.
  if (parts.isEmpty()) {
    switch (sender.kind) {
      case MailSenderKind::club:
        parts << QStringLiteral("Club");
        break;
      case MailSenderKind::rider:
        parts << QStringLiteral("Rider");
        break;
      case MailSenderKind::leagueOffice:
        parts << QStringLiteral("League Office");
        break;
      case MailSenderKind::desk:
        parts << QStringLiteral("Desk");
        break;
    }
  }
  auto* sub = new QorTextLine(parts.join(QStringLiteral(" · ")));
  sub->setObjectName(QStringLiteral("mail-detail-sender-sub"));
  sub->setTextFont(QorType::captionStyle(std::nullopt, 500).font);
  sub->setColor(&QorColors::textSecondary);
  auto* time = new QorTextLine(timeText);
  time->setObjectName(QStringLiteral("mail-detail-time"));
  time->setTextFont(QorType::captionStyle(std::nullopt, 500).font);
  time->setColor(&QorColors::textMuted);
  // Ignored keeps a long name or role from setting the line's minimum width. The two labels take
  // what the growing column has left, and the time keeps its own size.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  using namespace ui;
  QWidget* line =
      Row{new MailSenderAvatar(sender, 40), Space{12}, grow(Column{name, sub}), Space{8}, align(time, Qt::AlignTop)}
          .widget(parent);
  line->setObjectName(QStringLiteral("mail-sender-line"));
  return line;
}

namespace {

// The dot beside a history entry: a thin muted ring for earlier entries, and a ring with a filled
// core for the last one.
class HistoryMarker : public QWidget {
 public:
  HistoryMarker(bool last, QWidget* parent = nullptr) : QWidget(parent), last_(last) { setFixedSize(12, 16); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An 11 px circle placed low in the 12 by 16 box, reaching from 4.5 to 15.5. The inner dot is
    // inset by 3 on each side, which leaves a diameter of 5.
    const QRectF r(0.5, 4.5, 11, 11);
    if (last_) {
      p.setPen(QPen(QorColors::primary(), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(r);
      p.setBrush(QorColors::primary());
      p.setPen(Qt::NoPen);
      p.drawEllipse(r.adjusted(3, 3, -3, -3));
    } else {
      p.setPen(QPen(QorColors::textMuted(), 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(r);
    }
  }

 private:
  bool last_;
};

}  // namespace

// Shows the entries in the order given and stresses the final one, so the caller's order decides
// which entry stands out. An empty list gives an empty host widget, not null.
QWidget* mailHistoryList(const QList<MailHistoryEntry>& history, QWidget* parent) {
  auto* host = new QWidget(parent);
  host->setObjectName(QStringLiteral("mail-history"));
  auto* column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (qsizetype i = 0; i < history.size(); ++i) {
    const MailHistoryEntry& e = history[i];
    const bool last = i == history.size() - 1;
    auto* title = new QorTextLine(e.title);
    title->setTextFont(QorType::font(14, last ? 700 : 400));
    title->setColor(last ? QorColors::textPrimary() : QorColors::textSecondary());
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* at = new QorTextLine(mailLongTime(e.at));
    at->setTextFont(QorType::font(12, 400));
    at->setColor(&QorColors::textMuted);
    // Stays null when the entry has no body or an empty one, and the row then leaves that line out
    // instead of showing a gap.
    QWidget* body = nullptr;
    if (e.body && !e.body->isEmpty()) {
      auto* b = new QorTextLine(*e.body);
      b->setTextFont(QorType::font(12, 500));
      b->setColor(&QorColors::textMuted);
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      body = b;
    }
    using namespace ui;
    column->addWidget(Row{align(new HistoryMarker(last), Qt::AlignTop), Space{8},
                          grow(Column{title, when(body != nullptr, Item(body)), at})}
                          .widget());
  }
  return host;
}

namespace {

// The common base of the three text buttons. The key becomes the object name, and the 44 by 44
// minimum keeps even a short label easy to hit.
QPushButton* styled(const QString& label, const QString& key, QorButtonKind kind, QWidget* parent) {
  auto* b = new QPushButton(qorButtonLabel(label), parent);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumSize(44, 44);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

QPushButton* mailFilled(const QString& label, const QString& key, QWidget* parent) {
  return styled(label, key, QorButtonKind::filled, parent);
}

QPushButton* mailOutlined(const QString& label, const QString& key, QWidget* parent) {
  return styled(label, key, QorButtonKind::outlined, parent);
}

QPushButton* mailQuiet(const QString& label, const QString& key, std::optional<QColor> color, QWidget* parent) {
  QPushButton* b = styled(label, key, QorButtonKind::text, parent);
  QPalette pal = b->palette();
  // The colour is read once and stored in the button's own palette. palette() gives a copy to
  // change, so it has to be set back on the button to take effect.
  pal.setColor(QPalette::ButtonText, color.value_or(QorColors::textSecondary()));
  b->setPalette(pal);
  return b;
}

// Can be called again on the same button to swap its icon, tooltip and spoken name together. The
// colour is baked into the picture, so a new colour needs a new call.
void setMailIconButton(QPushButton* button, const QString& icon, const QString& toolTip, const QColor& color) {
  const qreal dpr = button->devicePixelRatioF();
  // The pixmap is sized in device pixels, 44 by 44 at a ratio of 2. Setting the ratio on it lets
  // the drawing below keep to logical 22 by 22 coordinates and stay sharp.
  QPixmap pixmap(QSize(22, 22) * dpr);
  pixmap.setDevicePixelRatio(dpr);
  // A new pixmap starts with undefined content, so it is cleared before the glyph is drawn.
  pixmap.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into the icon; a pixmap should
    // not be handed on while it is being painted.
    QPainter p(&pixmap);
    drawMailIcon(p, QRectF(0, 0, 22, 22), icon, 22, color);
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(QSize(22, 22));
  setPlainToolTip(button, toolTip);
  // The glyph is just a picture, so an icon button without a label has its name for screen readers
  // from here.
  button->setAccessibleName(toolTip);
}

// A square button of fixed size with no text. The icon is set last, through the same function that
// later changes can use.
QPushButton* mailIconButton(const QString& icon, const QString& toolTip, const QString& key, const QColor& color,
                            QWidget* parent) {
  auto* b = new QPushButton(parent);
  b->setObjectName(key);
  qorSetButtonKind(b, QorButtonKind::text);
  b->setFlat(true);
  b->setFixedSize(44, 44);
  b->setCursor(Qt::PointingHandCursor);
  setMailIconButton(b, icon, toolTip, color);
  return b;
}

}  // namespace qor
