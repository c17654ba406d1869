/*
 * Lays out a console section as header, chip row and body, and supplies the cards, pills, scroll
 * list and notice that fill it. The chosen key runs through setChosen into current_, which
 * rebuildChips and rebuildBody both read. Each of these builds a new widget, puts it in the place
 * of the old one and leaves the old one to deleteLater. A chip click changes nothing in the frame
 * itself; it goes out through onSelect_ and the view moves when setChosen is called.
 */
#include "app/features/admin_console/console/admin_section_frame.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_choice_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kChevronRight = 0xe5cc;

// A badge of 3 on "Reports" gives "Reports · 3"; zero or a negative count gives the bare label.
QString chipLabel(const AdminView& part) {
  return part.badge >= 1 ? part.label + QStringLiteral(" \u00b7 ") + QString::number(part.badge) : part.label;
}

}  // namespace

AdminSectionFrame::AdminSectionFrame(QString sectionKey, QString title, QString subtitle, QList<AdminView> parts,
                                     std::optional<QString> chosen, std::function<void(QString)> onSelect,
                                     QWidget* parent)
    : QWidget(parent), section_(std::move(sectionKey)), parts_(std::move(parts)), onSelect_(std::move(onSelect)) {
  setObjectName(QStringLiteral("admin-section-") + section_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QLabel* titleLabel = qorPlainLabel(title, {QorType::font(18, 700), QorColors::textPrimary()},
                                     QStringLiteral("admin-section-title-") + section_);
  titleLabel->setWordWrap(false);
  // With the width hint ignored, a long title is cut at the frame's edge instead of forcing the
  // frame wider.
  titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QLabel* subtitleLabel = qorFlowLabel(subtitle, QorType::captionStyle(QorColors::textMuted()),
                                       QStringLiteral("admin-section-subtitle-") + section_);
  layout->addWidget(Column{padding(24, 16, 24, 0), gap(2), titleLabel, subtitleLabel}.widget());
  chipRow_ = new QWidget;
  layout->addWidget(chipRow_);
  setChosen(chosen);
}

// With parts "a" and "b", "b" selects "b", while "x" or no value selects "a". With no parts the
// key stays empty and the body is blank.
void AdminSectionFrame::setChosen(const std::optional<QString>& part) {
  QString next = parts_.isEmpty() ? QString() : parts_.front().key;
  for (const AdminView& p : parts_)
    if (part && p.key == *part) next = p.key;
  // An unchanged part keeps its body, and with it any input or scroll position there. The !body_
  // test covers the first call with no parts, where both keys are empty, and a body destroyed from
  // elsewhere, which the QPointer reports as null.
  const bool changed = next != current_ || !body_;
  // Must be set before the rebuilds, which take the selected chip and the body from it.
  current_ = next;
  rebuildChips();
  if (changed) rebuildBody();
}

// An unknown key changes no badge; the chips are then rebuilt as they were.
void AdminSectionFrame::setBadge(const QString& part, qint64 badge) {
  for (AdminView& p : parts_)
    if (p.key == part) p.badge = badge;
  rebuildChips();
}

void AdminSectionFrame::rebuildChips() {
  QWidget* fresh = nullptr;
  // A single part leaves nothing to choose, so a plain 8 px spacer takes the row's place.
  if (parts_.size() >= 2) {
    std::vector<Item> chips{padding(24, 8, 24, 8), gap(8)};
    for (const AdminView& p : parts_) {
      auto* chip = new QorChoiceChip(qorButtonLabel(chipLabel(p)), QStringLiteral("admin-view-") + p.key);
      chip->setSelected(p.key == current_);
      // Copied for the lambda, which outlives this loop and must not refer into parts_.
      const QString key = p.key;
      connect(chip, &QAbstractButton::clicked, this, [this, key] {
        if (onSelect_) onSelect_(key);
      });
      chips.push_back(chip);
    }
    chips.push_back(Stretch{});
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget* row = Row{std::move(chips)}.widget();
    row->setAutoFillBackground(false);
    scroll->setWidget(row);
    scroll->viewport()->setAutoFillBackground(false);
    // Fixes the height from the row's own hint plus 4 px, so a row of 48 gives 52 and the area
    // takes no height from the body.
    scroll->setFixedHeight(row->sizeHint().height() + 4);
    scroll->setObjectName(QStringLiteral("admin-views-") + section_);
    fresh = scroll;
  } else {
    fresh = new QWidget;
    fresh->setFixedHeight(8);
  }
  auto* l = qobject_cast<QVBoxLayout*>(layout());
  // replaceWidget keeps the position between header and body and hands back the old layout item,
  // which the caller must delete. That frees the item only, not the old widget.
  delete l->replaceWidget(chipRow_, fresh);
  // The old row remains a child of the frame until the event loop deletes it, so it is hidden at
  // once.
  chipRow_->hide();
  // Deferred because this can run inside the clicked signal of one of the row's own chips, by way
  // of onSelect_ and setChosen.
  chipRow_->deleteLater();
  chipRow_ = fresh;
}

void AdminSectionFrame::rebuildBody() {
  QWidget* next = nullptr;
  for (const AdminView& p : parts_)
    if (p.key == current_ && p.build) next = p.build();
  // A part without a build function, or one that returns null, gets a blank widget, so body_ is
  // set after every rebuild.
  if (!next) next = new QWidget;
  // Replaces any object name that the build function gave its widget.
  next->setObjectName(QStringLiteral("admin-view-body-") + current_);
  if (body_) {
    layout()->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = next;
  // The body is added last with the only stretch factor, so it takes the height left over by
  // header and chips.
  qobject_cast<QVBoxLayout*>(layout())->addWidget(next, 1);
}

// The children pass to the content widget and that to the scroll area; the returned area has no
// parent until the caller places it.
QScrollArea* adminScrollView(const QList<QWidget*>& children) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 8, 24, 32);
  column->setSpacing(16);
  for (QWidget* child : children) column->addWidget(child);
  // Takes up spare height, so a short list stays at the top.
  column->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // a width that never changes
  scroll->setWidget(content);
  scroll->setObjectName(QStringLiteral("admin-scroll"));
  return scroll;
}

// The action is moved out of the spec here, so the body must test onTap_ and not spec.onTap.
AdminCard::AdminCard(Spec spec, QWidget* parent)
    : QWidget(parent), title_(spec.title), detail_(spec.detail), tone_(spec.tone), onTap_(std::move(spec.onTap)) {
  if (!spec.key.isEmpty()) setObjectName(spec.key);
  QLabel* titleLabel = qorPlainLabel(title_, {QorType::font(14, 700), QorColors::textPrimary()},
                                     objectName() + QStringLiteral("-title"));
  titleLabel->setWordWrap(true);
  titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  std::vector<Item> head{gap(8)};
  if (spec.icon)
    head.push_back(align(new MaterialIconView(spec.icon, 20, tone_ ? *tone_ : QorColors::textSecondary()),
                         Qt::AlignVCenter));
  head.push_back(grow(titleLabel));
  if (spec.trailing) head.push_back(align(spec.trailing, Qt::AlignVCenter));
  if (onTap_) head.push_back(align(new MaterialIconView(kChevronRight, 20, QorColors::textMuted()), Qt::AlignVCenter));
  // The common gap is 0 because detail and body bring their own, 4 and 8 px; a card without them
  // has no stray space.
  std::vector<Item> column{padding(16), gap(0), Row{std::move(head)}};
  if (detail_) {
    column.push_back(gap(4));
    column.push_back(qorFlowLabel(*detail_, QorType::captionStyle(QorColors::textMuted()),
                                  objectName() + QStringLiteral("-detail")));
  }
  if (spec.body) {
    column.push_back(gap(8));
    column.push_back(spec.body);
  }
  Column{std::move(column)}.into(this);
  // Only a card with an action takes focus, which keyPressEvent needs to receive keys.
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(44);
    setAccessibleName(title_);
  }
}

// Mouse and keyboard both end here; without an action, or while disabled, it does nothing.
void AdminCard::press() {
  if (onTap_ && isEnabled()) onTap_();
}

void AdminCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A 1 px pen is centred on its path, so the half-pixel inset keeps the border whole: at width
  // 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(tone_ ? qorWithOpacity(*tone_, 0.6) : QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(r, 10, 10);
}

// The tap counts on release, so dragging off the card first cancels it. Other releases go to the
// base class.
void AdminCard::mouseReleaseEvent(QMouseEvent* event) {
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    press();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void AdminCard::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    press();
    return;
  }
  QWidget::keyPressEvent(event);
}

AdminPill::AdminPill(QString text, std::optional<QColor> color, QString key, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(color) {
  if (!key.isEmpty()) setObjectName(key);
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor AdminPill::color() const {
  return color_ ? *color_ : QorColors::textSecondary();
}

// Leaves 8 px on either side and 2 above and below: text 30 wide and 15 high gives 46 by 19. The
// font must match the one in paintEvent, or the text no longer fits.
QSize AdminPill::sizeHint() const {
  const QFontMetrics m(QorType::font(12, 700));
  return {m.horizontalAdvance(text_) + 16, m.height() + 4};
}

void AdminPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = color();
  p.setPen(QPen(qorWithOpacity(c, 0.4), 1));
  p.setBrush(qorWithOpacity(c, 0.14));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  p.setFont(QorType::font(12, 700));
  // Back to the full colour, since the border's pen would draw the text at 40 %.
  p.setPen(c);
  p.drawText(rect(), Qt::AlignCenter, text_);
}

QWidget* adminOnlyNotice(const QString& text) {
  QLabel* label = qorFlowLabel(text, {QorType::font(14), QorColors::textMuted()}, QStringLiteral("admin-only-notice"));
  label->setAlignment(Qt::AlignCenter);
  // The equal stretches above and below centre the line vertically.
  return Column{padding(32), Stretch{}, label, Stretch{}}.widget();
}

}  // namespace qor
