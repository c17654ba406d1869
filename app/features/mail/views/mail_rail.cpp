/*
 * Builds the mail navigation from a snapshot of counts and the current choice: a rail of folders,
 * categories and labels, a row of category pills, a folder menu and a short summary. The widgets
 * take their data in the constructor and have no setters for it, so new counts or another
 * selection need new widgets. A click does not move the painted selection; it travels outwards as
 * a signal, from an entry through the tabs or the rail to the listener. The rail and the folder
 * menu share mailFolderCount(), so their numbers agree.
 */
#include "app/features/mail/views/mail_rail.h"

#include "app/core/moments/mail_popup_prefs.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/views/mail_components.h"
#include "lib/ui/layout/flow_layout.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

// The messages folder reports its unread mail, not its total. Folders without a case give 0, which
// the callers draw as no number at all.
qint64 mailFolderCount(MailFolder folder, const MailCounts& counts) {
  switch (folder) {
    case MailFolder::inbox: return counts.unread;
    case MailFolder::action: return counts.action;
    case MailFolder::messages: return counts.messagesUnread;
    default: return 0;
  }
}

MailRailEntry::MailRailEntry(QString icon, QString label, qint64 count, bool selected, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), count_(count), selected_(selected) {
  // The label lives in the button's own text property, which sizeHint() and paintEvent() read
  // back.
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(count > 0 ? label + QStringLiteral(", ") + QString::number(count) + QStringLiteral(" unread")
                              : label);
  // The checked state exposes the selection to accessibility tools and styles; painting goes by
  // selected_ instead.
  setCheckable(true);
  setChecked(selected);
}

QSize MailRailEntry::sizeHint() const {
  // Measured in the bold weight of a selected entry, so the hint suits both states. A label 60 px
  // wide gives 144 by 44. With the indents used in paintEvent() that leaves 26 px beyond the label
  // for a count and its gap; a wider count cuts into the label.
  const QFontMetrics fm(QorType::font(14, 700));
  return {12 + 20 + 12 + fm.horizontalAdvance(text()) + 40, 44};
}

void MailRailEntry::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void MailRailEntry::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void MailRailEntry::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset leaves a gap between neighbouring entries and room for the 2 px focus ring, which
  // reaches 1 px outside this rectangle.
  const QRectF r = QRectF(rect()).adjusted(4, 2, -4, -2);
  if (selected_ || hovered_) {
    QColor fill = QorColors::primary();
    // Selection wins over hover, so pointing at the selected entry does not change its fill.
    fill.setAlphaF(selected_ ? 0.14 : 0.06);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, 10, 10);
  }
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QorColors::primary(), 2));
    p.drawRoundedRect(r, 10, 10);
  }
  const QColor ink = selected_ ? QorColors::primary() : QorColors::textSecondary();
  drawMailIcon(p, QRectF(r.left() + 10, r.center().y() - 10, 20, 20), icon_, 20, ink);
  const QFont font = QorType::font(14, selected_ ? 700 : 500);
  const QFontMetrics fm(font);
  // The right limit for the text still to be drawn. In an entry 224 px wide it starts at 210; a
  // count 14 px wide takes 196 to 210 and moves the limit to 188, which leaves the label 144 px
  // from its start at 44.
  int right = int(r.right()) - 10;
  if (count_ > 0) {
    // Only the drawn number is capped: 100 shows as "99+", while count() and the accessible name
    // keep the full value.
    const QString n = count_ > 99 ? QStringLiteral("99+") : QString::number(count_);
    const QFont cf = QorType::font(12, 700);
    const int w = QFontMetrics(cf).horizontalAdvance(n);
    p.setFont(cf);
    p.setPen(selected_ ? QorColors::primary() : QorColors::textMuted());
    p.drawText(QRect(right - w, int(r.top()), w, int(r.height())), Qt::AlignVCenter | Qt::AlignRight, n);
    right -= w + 8;
  }
  const int x = int(r.left()) + 40;
  p.setFont(font);
  p.setPen(selected_ ? QorColors::textPrimary() : QorColors::textSecondary());
  p.drawText(QRect(x, int(r.top()), right - x, int(r.height())), Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(text(), Qt::ElideRight, right - x));
}

MailCategoryTabs::MailCategoryTabs(MailCategory selected, const QMap<MailCategory, qint64>& counts, bool vertical,
                                   QWidget* parent)
    : QWidget(parent) {
  setObjectName(vertical ? QStringLiteral("mail-tabs-rail") : QStringLiteral("mail-tabs"));
  QLayout* box = nullptr;
  if (vertical) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    box = column;
  } else {
    // Pills above the list keep their whole label; a row too narrow for all
    // of them wraps onto a second line, so none is cut at the window's edge.
    auto* flow = new ui::FlowLayout(this);
    flow->setContentsMargins(12, 2, 12, 2);
    flow->setSpacings(6, 4);
    box = flow;
  }
  // A category missing from the map counts as 0 and so shows no number.
  for (MailCategory c : allMailCategories()) {
    auto* tab = new MailRailEntry(mailCategoryIcon(c), mailCategoryLabel(c), counts.value(c, 0), c == selected);
    tab->setObjectName(QStringLiteral("mail-tab-") + mailCategoryId(c));
    // A fixed width holds each pill at its size hint, where the label fits. In the rail the
    // Preferred policy from MailRailEntry stays, so entries stretch across the column.
    if (!vertical) tab->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(tab, &QAbstractButton::clicked, this, [this, c] { Q_EMIT chosen(c); });
    box->addWidget(tab);
  }
}

MailSummary::MailSummary(const MailCounts& counts, QWidget* parent) : QWidget(parent), unread_(counts.unread >= 1) {
  setObjectName(QStringLiteral("mail-summary"));
  // With 3 unread and 1 action this reads "3 new · 1 needs you"; with nothing waiting it reads "0
  // new" and the dot turns muted.
  text_ = QString::number(counts.unread) + QStringLiteral(" new");
  if (counts.action > 0)
    text_ += QStringLiteral(" · ") + QString::number(counts.action) +
             (counts.action == 1 ? QStringLiteral(" needs you") : QStringLiteral(" need you"));
  setAccessibleName(text_);
  // Ignored lets the layout squeeze the summary below its hint; paintEvent() then cuts the text at
  // its end.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize MailSummary::sizeHint() const {
  // The text starts 12 px in, after the dot, so 16 leaves 4 px to spare and the text is not cut at
  // its hinted width.
  return {QFontMetrics(QorType::font(12, 600)).horizontalAdvance(text_) + 16, 18};
}

void MailSummary::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(unread_ ? QorColors::primary() : QorColors::textMuted());
  p.drawEllipse(QRectF(0, height() / 2.0 - 3, 6, 6));
  p.setFont(QorType::font(12, 600));
  p.setPen(QorColors::textSecondary());
  p.drawText(QRect(12, 0, width() - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
             QFontMetrics(QorType::font(12, 600)).elidedText(text_, Qt::ElideRight, width() - 12));
}

MailFolderMenuButton::MailFolderMenuButton(MailFolder folder, const MailCounts& counts, QWidget* parent)
    : QPushButton(parent) {
  setObjectName(QStringLiteral("mail-folder-menu"));
  setText(folder == MailFolder::inbox ? QStringLiteral("Mail") : mailFolderLabel(folder));
  setToolTip(QStringLiteral("Folders"));
  setMinimumHeight(44);
  setFlat(true);
  // sizeHint(), shownText() and arrowRect() all measure with this font through fontMetrics(), so
  // changing it moves the label's end and the arrow together.
  setFont(QorType::titleStyle(std::nullopt, 800).font);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The menu is not handed to setMenu(), so the style adds no indicator beside the arrow painted
  // here, and the click handler at the end opens the menu itself.
  auto* menu = new QMenu(this);
  for (MailFolder f : allMailFolders()) {
    const qint64 n = mailFolderCount(f, counts);
    QAction* a = menu->addAction(mailFolderLabel(f) + (n > 0 ? QStringLiteral("  ") + QString::number(n) : QString()));
    a->setObjectName(QStringLiteral("mail-folder-") + mailFolderKey(f));
    a->setCheckable(true);
    a->setChecked(f == folder);
    // Choosing the folder already shown emits the signal too; the listener must cope with the same
    // folder again.
    connect(a, &QAction::triggered, this, [this, f] { Q_EMIT chosen(f); });
  }
  // The point (0, height()) is the button's lower left corner, so the menu opens right under it.
  connect(this, &QPushButton::clicked, this, [this, menu] { menu->popup(mapToGlobal(QPoint(0, height()))); });
}

namespace {

constexpr int kFolderPad = 8;
constexpr int kFolderArrow = 10;  // the arrow's width
constexpr int kFolderArrowGap = 6;

}  // namespace

// shownText() subtracts the same parts, so the two must change together. A label 40 px wide gives
// 8 + 40 + 6 + 10 + 8 = 72, and at that width the room left is again 40.
QSize MailFolderMenuButton::sizeHint() const {
  return {kFolderPad + fontMetrics().horizontalAdvance(text()) + kFolderArrowGap + kFolderArrow + kFolderPad,
          std::max(44, fontMetrics().height() + 8)};
}

// Leaves room for just an ellipsis and the arrow, which is as far as a layout may squeeze the
// button.
QSize MailFolderMenuButton::minimumSizeHint() const {
  return {kFolderPad + fontMetrics().horizontalAdvance(QStringLiteral("…")) + kFolderArrowGap + kFolderArrow + kFolderPad,
          44};
}

QString MailFolderMenuButton::shownText() const {
  const int room = width() - kFolderPad - kFolderArrowGap - kFolderArrow - kFolderPad;
  // The size hint gives the title its rounded advance; the eliding measure
  // takes the unrounded one, up to half a pixel wider, which cut "Mail" to "M…".
  if (fontMetrics().horizontalAdvance(text()) <= room) return text();
  // Below 32 px the paddings and the arrow alone exceed the width and room is negative, hence the
  // floor at 0.
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QRect MailFolderMenuButton::arrowRect() const {
  // Measured from the text as shown, not the full label, so the arrow follows a label that has
  // been cut.
  const int x = kFolderPad + fontMetrics().horizontalAdvance(shownText()) + kFolderArrowGap;
  return {x, height() / 2 - 3, kFolderArrow, 6};
}

void MailFolderMenuButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // With text and icon emptied, the style paints only the button's background and state; the label
  // and arrow are drawn by hand below, where their positions are known.
  option.text.clear();
  option.icon = QIcon();
  style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
  p.setFont(font());
  p.setPen(QorColors::textPrimary());
  const QRect label(kFolderPad, 0, width() - 2 * kFolderPad, height());
  p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, shownText());
  const QRect a = arrowRect();
  QPainterPath arrow;
  arrow.moveTo(a.left(), a.top());
  // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the true edge.
  // For an arrow at x 54 the corners are 54 and 64 and the tip is at 59.
  arrow.lineTo(a.right() + 1, a.top());
  arrow.lineTo(a.left() + a.width() / 2.0, a.bottom() + 1);
  arrow.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(arrow, QorColors::textSecondary());
}

namespace {

QorTextLine* caption(const QString& text) {
  auto* line = new QorTextLine(text);
  QFont f = QorType::captionStyle(std::nullopt, 800).font;
  // Absolute spacing adds 1.2 px after each letter whatever the font size, where percentage
  // spacing would scale with it.
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  line->setTextFont(f);
  line->setColor(&QorColors::textMuted);
  return line;
}

}  // namespace

MailRail::MailRail(const Model& m, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mail-folder-column"));
  setFixedWidth(kWidth);
  // The entries are made without a parent; adding them to this widget's layout makes it their
  // owner.
  auto* inner = new QWidget;
  auto* col = new QVBoxLayout(inner);
  col->setContentsMargins(12, 16, 12, 16);
  col->setSpacing(2);
  auto* title = new QorTextLine(QStringLiteral("Mail"));
  title->setTextFont(QorType::titleStyle(std::nullopt, 800).font);
  title->setColor(&QorColors::textPrimary);
  col->addWidget(title);
  col->addSpacing(12);
  if (m.canCompose) {
    QPushButton* compose = mailFilled(QStringLiteral("New mail"), QStringLiteral("mail-new-message"));
    connect(compose, &QPushButton::clicked, this, &MailRail::newMail);
    col->addWidget(compose);
    col->addSpacing(12);
  }
  for (MailFolder f : allMailFolders()) {
    auto* entry = new MailRailEntry(mailFolderIcon(f), mailFolderLabel(f), mailFolderCount(f, m.counts), f == m.folder);
    entry->setObjectName(QStringLiteral("mail-side-") + mailFolderKey(f));
    connect(entry, &QAbstractButton::clicked, this, [this, f] { Q_EMIT folderChosen(f); });
    col->addWidget(entry);
  }
  col->addSpacing(16);
  col->addWidget(caption(QStringLiteral("KINDS")));
  // The category tab applies to the inbox only. In another folder the tabs are given
  // MailCategory::all, whatever m.tab still holds.
  auto* tabs = new MailCategoryTabs(m.folder == MailFolder::inbox ? m.tab : MailCategory::all, m.tabCounts, true);
  connect(tabs, &MailCategoryTabs::chosen, this, &MailRail::tabChosen);
  col->addWidget(tabs);
  col->addSpacing(16);
  col->addWidget(caption(QStringLiteral("LABELS")));
  for (const MailLabel& label : m.labels) {
    // An unset labelFilter equals no id, so without a filter no label is highlighted.
    auto* entry = new MailRailEntry(QStringLiteral("bookmark_border"), label.name, label.count, m.labelFilter == label.id);
    entry->setObjectName(QStringLiteral("mail-side-label-") + label.id);
    // Copied because label refers into the model, which may be gone by the time of a click.
    const QString id = label.id;
    connect(entry, &QAbstractButton::clicked, this, [this, id] { Q_EMIT labelChosen(id); });
    col->addWidget(entry);
  }
  // A plain command drawn as an entry: the count of 0 hides the number, and it is never selected.
  auto* newLabel = new MailRailEntry(QStringLiteral("bookmark_add"), QStringLiteral("New label"), 0, false);
  newLabel->setObjectName(QStringLiteral("mail-rail-new-label"));
  connect(newLabel, &QAbstractButton::clicked, this, &MailRail::newLabel);
  col->addWidget(newLabel);
  col->addSpacing(16);
  // The pop-ups are set in Settings: the entry shows once that page has its screen.
  auto* popups =
      new MailRailEntry(QStringLiteral("notifications_none"), MailPopupPrefs::instance().summary(), 0, false);
  popups->setObjectName(QStringLiteral("mail-rail-popups"));
  connect(popups, &QAbstractButton::clicked, this, &MailRail::popUpsChosen);
  col->addWidget(popups);
  // Takes up the spare height, so the entries stay together at the top of a tall window.
  col->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Keeps the inner widget as wide as the viewport. With the horizontal scroll bar off, long names
  // are therefore cut by the entries instead of running out of reach.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(inner);
  scroll->viewport()->setAutoFillBackground(false);
  // Must come after setWidget(), which turns background filling on for the widget it receives. Set
  // earlier, it would be undone and the rail would paint its own background.
  inner->setAutoFillBackground(false);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

}  // namespace qor
