/*
 * Turns one highlight into a row of widgets and hands its clicks to the callbacks given at
 * construction. Free functions choose the tag colour, icon and icon colour from the scope, icon
 * key and tier. The constructor decides from the snooze callback and reportable() whether there is
 * a More button, and openMenu() asks the same two questions to choose the entries, so the two must
 * stay in step or the menu could open empty. The callbacks receive the row's own copy of the
 * highlight.
 */
#include "app/features/home/views/highlight_row.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_box_style.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/news_clamped_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

namespace glyph {
constexpr char16_t discord = 0xea6c;
constexpr char16_t headsetMic = 0xe311;
constexpr char16_t howToReg = 0xe174;
constexpr char16_t eventAvailable = 0xe614;
constexpr char16_t bike = 0xe52f;
constexpr char16_t groups = 0xf233;
constexpr char16_t leaderboard = 0xf20c;
constexpr char16_t calendar = 0xe935;
constexpr char16_t trophy = 0xea23;
constexpr char16_t medal = 0xea3f;
constexpr char16_t swap = 0xe8d4;
constexpr char16_t document = 0xe873;
constexpr char16_t personAdd = 0xe7fe;
constexpr char16_t eye = 0xe8f4;
constexpr char16_t handshake = 0xebcb;
constexpr char16_t mail = 0xe158;
constexpr char16_t emptyCircle = 0xe836;
constexpr char16_t moreHoriz = 0xe5d3;
}  // namespace glyph

constexpr int kIcon = 20;

QColor tint(QColor c, double alpha) {
  c.setAlphaF(alpha);
  return c;
}

// The scope's capitals, bold, in its colour on a 12 % tint with a 40 % border.
class ScopeTag : public QorTextBox {
 public:
  explicit ScopeTag(HighlightScope scope, QWidget* parent = nullptr)
      : QorTextBox(highlightScopeLabel(scope), styleFor(scope), parent) {}

 private:
  // Static because its result is an argument to the base class constructor, which runs before the
  // ScopeTag part of the object exists.
  static QorTextBoxStyle styleFor(HighlightScope scope) {
    const QColor c = highlightScopeColor(scope);
    QorTextBoxStyle s;
    s.font = QorType::font(10, 700);
    s.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    s.text = c;
    s.fill = tint(c, 0.12);
    s.border = tint(c, 0.40);
    s.padding = QMargins(6, 2, 6, 2);
    s.minHeight = 18;
    s.uppercase = true;
    return s;
  }
};

QPushButton* menuEntry(const QString& key, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(key);
  qorSetButtonKind(b, QorButtonKind::text);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

}  // namespace

QColor highlightScopeColor(HighlightScope scope) {
  switch (scope) {
    case HighlightScope::you:
      return QorColors::primary();
    case HighlightScope::team:
      return QorColors::accent();
    case HighlightScope::division:
      return QorColors::secondary();
    case HighlightScope::league:
      return QorColors::tealAccent();
    case HighlightScope::following:
      return QorColors::success();
  }
  // Reached only for a value outside the listed cases. The switch has no default label, so a
  // compiler can warn when a new scope is not handled.
  return QorColors::tealAccent();
}

char16_t highlightIcon(const QString& iconKey) {
  // Built on the first call and kept for later ones. Several keys may share an icon, as transfer,
  // offer_in and offer_out do.
  static const QHash<QString, char16_t> icons = {
      {QStringLiteral("discord"), glyph::discord},       {QStringLiteral("radio"), glyph::headsetMic},
      {QStringLiteral("lineup"), glyph::howToReg},       {QStringLiteral("availability"), glyph::eventAvailable},
      {QStringLiteral("race"), glyph::bike},             {QStringLiteral("roster"), glyph::groups},
      {QStringLiteral("standings"), glyph::leaderboard}, {QStringLiteral("calendar"), glyph::calendar},
      {QStringLiteral("results"), glyph::trophy},        {QStringLiteral("milestone"), glyph::medal},
      {QStringLiteral("transfer"), glyph::swap},         {QStringLiteral("offer_in"), glyph::swap},
      {QStringLiteral("offer_out"), glyph::swap},        {QStringLiteral("contract"), glyph::document},
      {QStringLiteral("application"), glyph::personAdd}, {QStringLiteral("watchlist"), glyph::eye},
      {QStringLiteral("sponsor"), glyph::handshake},     {QStringLiteral("dm"), glyph::mail},
  };
  // The lookup is exact and case-sensitive: "race" is found, "Race" gets the fallback.
  return icons.value(iconKey, glyph::emptyCircle);
}

// The tier outranks the origin: an urgent Discord post is drawn in the error colour, not in the
// accent. Only awareness leaves the switch and is coloured by origin.
QColor highlightIconColor(const HomeHighlight& h) {
  switch (h.tier) {
    case HighlightTier::urgent:
      return QorColors::error();
    case HighlightTier::actionable:
      return QorColors::jerseyYellow();
    case HighlightTier::awareness:
      break;
  }
  return h.fromDiscord ? QorColors::accent() : QorColors::textSecondary();
}

bool HighlightRow::reportable(const HomeHighlight& h) {
  // Both tests must hold. A highlight marked as coming from Discord but with a key lacking the
  // prefix gets no report entry.
  return h.fromDiscord && h.itemKey.startsWith(QStringLiteral("discord:"));
}

HighlightRow::HighlightRow(HomeHighlight highlight, Callback onAction, Callback onSnooze, Callback onReport,
                           QWidget* parent)
    : QWidget(parent),
      highlight_(std::move(highlight)),
      onAction_(std::move(onAction)),
      onSnooze_(std::move(onSnooze)),
      onReport_(std::move(onReport)) {
  using namespace ui;
  // Refers to the member, because the parameter has already been moved from and must not be read
  // here.
  const HomeHighlight& h = highlight_;
  setObjectName(QStringLiteral("highlight-") + h.itemKey);
  // With the Ignored policy the layout disregards the width the content would like, so a long
  // title is wrapped and cut instead of widening its grid column.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setMinimumWidth(0);

  auto* icon = new QorIconGlyph(highlightIcon(h.iconKey), kIcon, highlightIconColor(h), this);
  // Title and subtitle take two lines at most, cut with an ellipsis.
  auto* title = new NewsClampedText(h.title, QorType::bodyStyle(QorColors::textPrimary(), 700), 2, this);
  title->setObjectName(QStringLiteral("highlight-title"));
  NewsClampedText* subtitle = nullptr;
  // A subtitle that is present but empty counts as none, so it adds no blank line or gap.
  if (h.subtitle && !h.subtitle->isEmpty())
    subtitle = new NewsClampedText(*h.subtitle, QorType::captionStyle(QorColors::textMuted(), 400), 2, this);

  action_ = new QPushButton(this);
  action_->setObjectName(QStringLiteral("highlight-action-") + h.itemKey);
  qorSetButtonKind(action_, QorButtonKind::text);
  action_->setMinimumHeight(QorSize::tapTarget);
  const QFontMetrics fm(action_->font());
  // The label takes at most 160 px as measured in the button's font; a longer one ends in an
  // ellipsis.
  action_->setText(fm.elidedText(h.actionLabel, Qt::ElideRight, 160));
  if (h.fromDiscord) setMaterialButtonIcon(action_, glyph::discord, 16, QorColors::accent());
  // Read after the text and icon are set, since both can add to the size hint.
  action_->setMinimumWidth(action_->sizeHint().width());  // one line, never squeezed into a cut
  connect(action_, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so the callback is tested first.
    if (onAction_) onAction_(highlight_);
  });

  const bool snoozable = static_cast<bool>(onSnooze_);
  // When neither menu entry applies, more_ stays null, and callers of more() have to expect that.
  if (snoozable || reportable(h)) {
    more_ = new QPushButton(this);
    more_->setObjectName(QStringLiteral("highlight-more-") + h.itemKey);
    more_->setToolTip(QStringLiteral("More"));
    more_->setAccessibleName(QStringLiteral("More"));
    qorSetButtonKind(more_, QorButtonKind::text);
    setMaterialButtonIcon(more_, glyph::moreHoriz, 20, QorColors::textSecondary());
    more_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(more_, &QPushButton::clicked, this, [this] { openMenu(); });
  }

  Column{padding(0, QorSpace::s12, 0, 0),
         gap(QorSpace::s4),
         Row{gap(QorSpace::s8), align(icon, Qt::AlignTop),
             grow(Column{gap(QorSpace::s4), align(new ScopeTag(h.scope, this), Qt::AlignLeft), title,
                         when(subtitle != nullptr, Item(subtitle))},
                  1)},
         Row{gap(QorSpace::s8), action_, Stretch{}, when(more_ != nullptr, Item(more_))}}
      .into(this);
}

void HighlightRow::openMenu() {
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  options.minWidth = 180;
  options.maxWidth = 240;
  QWidget* anchor = more_ ? static_cast<QWidget*>(more_) : this;
  // The anchor is a strip of zero height along the button's lower edge, in window coordinates. A
  // 48 by 48 button at (300, 100) gives the point (300, 148) and the size 48 by 0.
  const QPoint at = anchor->mapTo(anchor->window(), QPoint(0, anchor->height()));
  options.anchor = QRect(at, QSize(anchor->width(), 0));
  // The row may be deleted while the menu is open, for instance when a load makes the card rebuild
  // its content. The entries therefore hold a guarded pointer, and the builder works from copies
  // of the flags and the key.
  QPointer<HighlightRow> self(this);
  const bool snoozable = static_cast<bool>(onSnooze_);
  const bool report = reportable(highlight_);
  const QString key = highlight_.itemKey;
  QorModal::open(
      this,
      [self, snoozable, report, key](QorModal& modal) -> QWidget* {
        auto* menu = new QWidget;
        menu->setObjectName(QStringLiteral("highlight-menu-") + key);
        auto* col = new QVBoxLayout(menu);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(0);
        QPointer<QorModal> m(&modal);
        if (snoozable) {
          auto* b = menuEntry(QStringLiteral("highlight-snooze-") + key, QStringLiteral("Snooze 24 h"), menu);
          // The menu is closed before the callback runs, because the callback may lead to a
          // rebuild that removes this row. Both pointers are tested when they are used, not when
          // the menu was built.
          QObject::connect(b, &QPushButton::clicked, menu, [self, m] {
            if (m) m->close();
            if (self && self->onSnooze_) self->onSnooze_(self->highlight_);
          });
          col->addWidget(b);
        }
        if (report) {
          auto* b = menuEntry(QStringLiteral("highlight-report-") + key, QStringLiteral("Report this post"), menu);
          QObject::connect(b, &QPushButton::clicked, menu, [self, m] {
            if (m) m->close();
            // This entry appears on the strength of reportable() alone, which says nothing about
            // the callback, so an empty one has to be caught here.
            if (self && self->onReport_) self->onReport_(self->highlight_);
          });
          col->addWidget(b);
        }
        return menu;
      },
      options);
}

void HighlightRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  // At y = 0.5 the line lies on the centre of the first pixel row. It spans this row only, so in a
  // two-column grid the column spacing leaves a gap in it.
  p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

}  // namespace qor
