/*
 * Builds explanation and legend sheets, together with the small controls that open them. Each
 * control keeps its own content and, on a left click or an activation key, starts a detached
 * coroutine. That coroutine passes a builder to showQorSheet, and the builder creates the body
 * inside a scroll area. The bodies stack their text from top to bottom and give the animated items
 * a running index that sets their order of entry.
 */
#include "app/core/widgets/disclosure/qor_learn_more.h"

#include "lib/routing/route_push.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_rise_in.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/see_through_scroll.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace qor {

namespace {

constexpr char16_t kIconLightbulb = 0xE90F;
constexpr char16_t kIconHelp = 0xE8FD;
constexpr char16_t kIconInfo = 0xE88E;
constexpr char16_t kIconArrowForward = 0xE5C8;

// Items of the sheets enter one after another.
QWidget* riseIn(QWidget* item, int index) {
  // The wrapper, not the item itself, is what the caller must add to its layout.
  return new QorRiseIn(index, item);
}

QorStateText* paragraph(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
  auto* t = new QorStateText(parent);
  t->setTextFont(font);
  t->setColor(color);
  t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  t->setText(text);
  return t;
}

class Handle : public QWidget {
 public:
  explicit Handle(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::border());
    // The bar is 36 px wide and centred in whatever width the layout gives: at 400 px it starts at
    // 182.
    p.drawRoundedRect(QRectF((width() - 36) / 2.0, 0, 36, 4), 2, 2);
  }
};

class BulletDot : public QWidget {
 public:
  explicit BulletDot(QWidget* parent) : QWidget(parent) { setFixedSize(5, 12); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::primary());
    // The rows align the dot's widget to the top, so the 7 px offset inside it lowers the dot
    // towards the middle of the first text line, also when the text wraps.
    p.drawEllipse(QRectF(0, 7, 5, 5));
  }
};

// The sheet content sits in a scroll area so a long explanation scrolls
// inside the sheet's limit.
QWidget* scrolled(QWidget* body) {
  QScrollArea* scroll = ui::seeThroughScroll(body);
  // A body with a hint of 380 px gets a minimum of 380; one of 900 px gets 600 and scrolls for the
  // rest.
  scroll->setMinimumHeight(std::min(body->sizeHint().height(), 600));
  return scroll;
}

// One key test for the link, the dot and the legend button, so that all three open from the same
// keys.
bool activates(QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

}  // namespace

// The sheet pointer serves only the action button, which closes the sheet before it navigates.
QorLearnMoreBody::QorLearnMoreBody(QorExplainer ex, QorModal* sheet, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("qor-learn-more"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 8, 24, 24);
  column->setSpacing(0);
  column->addWidget(new Handle(this));
  column->addSpacing(16);
  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  header->addWidget(new QorIconGlyph(kIconLightbulb, 20, QorColors::primary(), this));
  auto* title = paragraph(ex.title, QorType::headingStyle(std::nullopt, 700).font, QorColors::textPrimary(), this);
  title->setObjectName(QStringLiteral("learn-more-title"));
  header->addWidget(title, 1);
  column->addLayout(header);
  column->addSpacing(16);
  int index = 0;
  // Puts a gap before each item except the first and counts the index on. A lead, two paragraphs
  // and a bullet list get 0, 1, 2 and 3; the list counts as one item, so its rows enter together.
  auto add = [&](QWidget* item) {
    if (index > 0) column->addSpacing(16);
    column->addWidget(riseIn(item, index++));
  };
  auto* lead = paragraph(ex.lead, QorType::bodyStyle(std::nullopt, 500).font, QorColors::textPrimary(), this);
  lead->setObjectName(QStringLiteral("learn-more-lead"));
  add(lead);
  const QFont small = QorType::font(14, 400);
  for (const QString& text : ex.paragraphs) {
    auto* p = paragraph(text, small, QorColors::textSecondary(), this);
    p->setObjectName(QStringLiteral("learn-more-paragraph"));
    add(p);
  }
  if (!ex.bullets.isEmpty()) {
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("learn-more-bullets"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const QString& text : ex.bullets) {
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      row->addWidget(new BulletDot(list), 0, Qt::AlignTop);
      row->addWidget(paragraph(text, small, QorColors::textSecondary(), list), 1);
      rows->addLayout(row);
    }
    add(list);
  }
  // The button needs both a label and a route; with either one empty it is left out.
  if (!ex.actionLabel.isEmpty() && !ex.route.isEmpty()) {
    column->addSpacing(24);
    auto* action = new QPushButton(ex.actionLabel, this);
    action->setObjectName(QStringLiteral("learn-more-action"));
    qorSetButtonKind(action, QorButtonKind::outlined);
    QPixmap arrow(18, 18);
    // A new pixmap has undefined content, so it must be cleared before the arrow is drawn over it.
    arrow.fill(Qt::transparent);
    {
      // The inner block ends the painter before the pixmap is copied into the icon. The arrow
      // keeps the primary colour of this moment, since it is drawn only once.
      QPainter p(&arrow);
      drawMaterialIcon(p, QRectF(0, 0, 18, 18), kIconArrowForward, 18, QorColors::primary());
    }
    action->setIcon(QIcon(arrow));
    action->setIconSize(QSize(18, 18));
    action->setMinimumHeight(QorSize::tapTarget);
    // A guarded pointer becomes null when the sheet is destroyed, so a click can test it before
    // calling close.
    QPointer<QorModal> owner(sheet);
    connect(action, &QPushButton::clicked, this, [this, owner, route = ex.route] {
      // The router is looked up before the sheet closes because the search starts from this
      // widget, which is part of that sheet. It is tested again after closing, since its guarded
      // pointer may have become null by then.
      QPointer<routing::Router> router = routing::Router::of(this);
      if (owner) owner->close();
      if (router) startDetached(pushRouteLogged(router, route, QStringLiteral("LearnMore")));
    });
    column->addWidget(action, 0, Qt::AlignLeft);
  }
  // The stretch takes up spare height, so short content stays at the top instead of spreading out.
  column->addStretch(1);
}

// Lays out a heading, one row for each entry and an optional footnote. Only the rows are wrapped
// for the entry motion, with indexes from 0; the heading and the footnote are added directly.
QorLegendBody::QorLegendBody(const QString& title, const std::vector<QorLegendEntry>& entries, const QString& footnote,
                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("qor-legend"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 16, 24, 24);
  column->setSpacing(0);
  auto* heading = paragraph(title, QorType::headingStyle(std::nullopt, 700).font, QorColors::textPrimary(), this);
  heading->setObjectName(QStringLiteral("legend-title"));
  column->addWidget(heading);
  column->addSpacing(16);
  QFont termFont = QorType::font(12, 800);
  termFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  int index = 0;
  for (const QorLegendEntry& entry : entries) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("legend-row"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(0);
    auto* term = paragraph(entry.term, termFont, QorColors::textPrimary(), row);
    // The same fixed width for each term makes the meanings start at one left edge, whatever the
    // length of the term.
    term->setFixedWidth(64);
    h->addWidget(term, 0, Qt::AlignTop);
    h->addWidget(paragraph(entry.meaning, QorType::font(14, 400), QorColors::textSecondary(), row), 1);
    column->addWidget(riseIn(row, index++));
  }
  if (!footnote.isEmpty()) {
    column->addSpacing(16);
    auto* note = paragraph(footnote, QorType::captionStyle().font, QorColors::textMuted(), this);
    note->setObjectName(QStringLiteral("legend-footnote"));
    column->addWidget(note);
  }
  column->addStretch(1);
}

// The explainer is taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's object could dangle while the sheet is open. The builder holds a copy
// of its own for the same reason.
QCoro::Task<> showQorLearnMore(QWidget* context, QorExplainer explainer) {
  // Named, not temporaries of the awaited expression: GCC 12 may destroy those twice.
  QorModal::Builder builder = [explainer](QorModal& modal) {
    return scrolled(new QorLearnMoreBody(explainer, &modal));
  };
  QCoro::Task<std::optional<QVariant>> sheet = showQorSheet(context, std::move(builder));
  // Waits for the sheet to finish and drops its result, as an explanation has no answer to give
  // back.
  co_await std::move(sheet);
}

// Follows the same pattern as showQorLearnMore, with entries and footnote copied into the builder.
// The builder ignores its modal argument because a legend has no button that closes the sheet.
QCoro::Task<> showQorLegend(QWidget* context, std::vector<QorLegendEntry> entries, QString footnote) {
  QorModal::Builder builder = [entries, footnote](QorModal&) {
    return scrolled(new QorLegendBody(QorLegendButton::legendTitle(), entries, footnote));
  };
  QCoro::Task<std::optional<QVariant>> sheet = showQorSheet(context, std::move(builder));
  co_await std::move(sheet);
}

QorLearnMoreLink::QorLearnMoreLink(QorExplainer explainer, const QString& label, QWidget* parent)
    : QWidget(parent), explainer_(std::move(explainer)) {
  setObjectName(QStringLiteral("learn-more-link"));
  // A label "Help" and a title "Fees" are announced as "Help: Fees", which tells several links on
  // one screen apart.
  setAccessibleName(label + QStringLiteral(": ") + explainer_.title);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(2);
  auto* text = new QorTextLine(QStringLiteral("Learn more"), this);
  text->setTextFont(QorType::captionStyle(std::nullopt, 600).font);
  text->setColor(QorColors::primary());
  row->addWidget(text);
  row->addWidget(new QorIconGlyph(materialicon::chevronRight, 16, QorColors::primary(), this));
  // A fixed policy in both directions keeps a layout from stretching the link, so the clickable
  // area stays at the size of the text and chevron.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QorLearnMoreLink::mouseReleaseEvent(QMouseEvent* e) {
  // Acts on release and only inside the link, so a press that is dragged away opens nothing.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    startDetached(showQorLearnMore(this, explainer_));
}

void QorLearnMoreLink::keyPressEvent(QKeyEvent* e) {
  // Returning here keeps a handled key from the base class, which would ignore it and let it
  // travel on to the parent.
  if (activates(e)) return startDetached(showQorLearnMore(this, explainer_));
  QWidget::keyPressEvent(e);
}

// The widget has the full tap target size while size sets only the glyph, so a small icon keeps a
// large clickable area. The lead doubles as the tooltip, giving a short answer without opening the
// sheet.
QorInfoDot::QorInfoDot(QorExplainer explainer, int size, QWidget* parent)
    : QWidget(parent), explainer_(std::move(explainer)), size_(size) {
  setObjectName(QStringLiteral("info-dot"));
  setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  setToolTip(explainer_.lead);
  setAccessibleName(QStringLiteral("About ") + explainer_.title);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void QorInfoDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), kIconHelp, size_, QorColors::textMuted(), true);
}

void QorInfoDot::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    startDetached(showQorLearnMore(this, explainer_));
}

void QorInfoDot::keyPressEvent(QKeyEvent* e) {
  if (activates(e)) return startDetached(showQorLearnMore(this, explainer_));
  QWidget::keyPressEvent(e);
}

QorLegendButton::QorLegendButton(std::vector<QorLegendEntry> entries, QString footnote, QString, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), footnote_(std::move(footnote)) {
  setObjectName(QStringLiteral("qor-legend-button"));
  setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  setToolTip(QStringLiteral("What do these mean?"));
  setAccessibleName(QStringLiteral("What do these mean?"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

// Shared by mouse and keyboard. The members are passed on without being moved from, so the button
// can open the same legend again.
void QorLegendButton::open() {
  startDetached(showQorLegend(this, entries_, footnote_));
}

void QorLegendButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  drawMaterialIcon(p, QRectF(rect()), kIconInfo, 24, QorColors::textSecondary(), true);
}

void QorLegendButton::mouseReleaseEvent(QMouseEvent* e) {
  // As with the other controls, a release outside the button cancels the click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open();
}

void QorLegendButton::keyPressEvent(QKeyEvent* e) {
  if (activates(e)) return open();
  QWidget::keyPressEvent(e);
}

}  // namespace qor
