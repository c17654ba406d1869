/*
 * Builds the menu for a person and carries out the chosen entry. Entries are first gathered into
 * one vector, and each row answers the modal with its index in that vector. showPersonMenu() opens
 * the modal, waits for the index and looks the entry up again. An entry then either runs its own
 * callback or leads to a route pushed on the caller's router.
 */
#include "app/core/widgets/people/person_menu.h"

#include "lib/routing/route_push.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_menu_row.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qor {

namespace {

// These code points lie in Unicode's private use area, so they show as icons only in a font that
// assigns them.
constexpr char16_t kIconMail = 0xE0BE;
constexpr char16_t kIconBadge = 0xEA67;
constexpr char16_t kIconColumns = 0xE8EC;
constexpr char16_t kIconFlag = 0xE16E;
constexpr char16_t kIconBlock = 0xE14B;
// From this window width on the menu is a pop-over; below it a sheet, unless a position is given.
constexpr int kWideWindow = 600;
constexpr int kRowHeight = 48;

// One menu row: the entry's icon and label; choosing it closes the overlay
// with the row's index.
class MenuRow : public QorMenuRow {
 public:
  // `index` must be the entry's position in the vector showPersonMenu() keeps, as it is the only
  // thing the row hands back.
  MenuRow(const PersonMenuEntry& entry, int index, QorModal& modal, bool sheet, QWidget* parent)
      : QorMenuRow(QVariant(index), modal, parent) {
    setObjectName(entry.key);
    setAccessibleName(entry.label);
    setMinimumHeight(kRowHeight);
    // A pop-over row is exactly 48 high; in a sheet that is only the minimum.
    if (!sheet) setMaximumHeight(kRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QorSpace::s16, 0, QorSpace::s16, 0);
    row->setSpacing(QorSpace::s8);
    row->addWidget(new QorIconGlyph(entry.icon, 20, QorColors::textSecondary(), this));
    auto* label = new QorTextLine(entry.label, this);
    label->setTextFont(QorType::bodyStyle().font);
    label->setColor(QorColors::textPrimary());
    row->addWidget(label, 1);
  }
};

// Draws a one-pixel line across the middle of its height; any extra height is spacing. At height
// 16 the line starts at y = 7.5, at height 1 it fills the widget.
class Divider : public QWidget {
 public:
  Divider(int height, QWidget* parent) : QWidget(parent) { setFixedHeight(height); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), QorColors::border());
  }
};

// The box is made without a parent and handed back to the modal that called the builder. The same
// content serves both forms; `sheet` changes only margins, heights and the object name.
QWidget* buildMenu(const PersonRef& person, const std::vector<PersonMenuEntry>& entries, QorModal& modal, bool sheet) {
  auto* box = new QWidget();
  box->setObjectName(sheet ? QStringLiteral("person-sheet") : QStringLiteral("person-menu"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, sheet ? 0 : QorSpace::s8, 0, sheet ? QorSpace::s8 : QorSpace::s8);
  column->setSpacing(0);
  auto* header = new PersonHeader(person, box);
  header->setContentsMargins(QorSpace::s16, QorSpace::s8, QorSpace::s16, QorSpace::s8);
  if (!sheet) header->setFixedHeight(kRowHeight + QorSpace::s16);
  column->addWidget(header);
  column->addWidget(new Divider(sheet ? 1 : 16, box));
  for (size_t i = 0; i < entries.size(); ++i) column->addWidget(new MenuRow(entries[i], int(i), modal, sheet, box));
  return box;
}

}  // namespace

// An action without a callback gets no row, and the order here is the order on screen. Blocking
// and unblocking share one callback and key; only the label follows `blocked`.
std::vector<PersonMenuExtra> PersonMenuActions::extras() const {
  std::vector<PersonMenuExtra> out;
  if (onCompare)
    out.push_back({QStringLiteral("person-menu-compare"), kIconColumns, QStringLiteral("Compare"), onCompare});
  if (onReport)
    out.push_back({QStringLiteral("person-menu-report"), kIconFlag, QStringLiteral("Report this rider"), onReport});
  if (onBlock)
    out.push_back({QStringLiteral("person-menu-block"), kIconBlock,
                   blocked ? QStringLiteral("Unblock") : QStringLiteral("Block this rider"), onBlock});
  return out;
}

std::vector<PersonMenuEntry> personMenuEntries(const PersonRef& person, bool showProfile,
                                               const std::vector<PersonMenuExtra>& extras) {
  std::vector<PersonMenuEntry> out;
  // Without a rider id there is nothing to act on, extras included, and showPersonMenu() opens
  // nothing for an empty list.
  if (person.riderId.isEmpty()) return out;
  const std::optional<QString> me = currentUserId();
  // No mail entry when nobody is signed in, or when the person is the signed-in user.
  if (me && *me != person.riderId)
    out.push_back({QStringLiteral("person-menu-mail"), kIconMail, QStringLiteral("Send mail"), PersonAction::mail, {}});
  if (showProfile)
    out.push_back(
        {QStringLiteral("person-menu-profile"), kIconBadge, QStringLiteral("View profile"), PersonAction::profile, {}});
  // PersonAction::none marks an entry that showPersonMenu() answers by its callback instead of a
  // route.
  for (const PersonMenuExtra& extra : extras)
    out.push_back({extra.key, extra.icon, extra.label, PersonAction::none, extra.onSelected});
  return out;
}

PersonHeader::PersonHeader(const PersonRef& person, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("person-header"));
  auto* row = new QHBoxLayout(this);
  row->setSpacing(QorSpace::s8);
  row->addWidget(new AvatarCircle(person.avatarUrl, person.name, std::nullopt, 40, this));
  auto* texts = new QVBoxLayout();
  texts->setSpacing(0);
  auto* name = new QorTextLine(person.name, this);
  name->setObjectName(QStringLiteral("person-header-name"));
  name->setTextFont(QorType::bodyStyle(std::nullopt, 700).font);
  name->setColor(QorColors::textPrimary());
  // The text's own width is ignored, so a long name cannot widen the menu; the line takes what the
  // row leaves it.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // This stretch and the one at the end centre the text beside the avatar, with or without a
  // subtitle.
  texts->addStretch(1);
  texts->addWidget(name);
  if (const auto subtitle = person.subtitle()) {
    auto* sub = new QorTextLine(*subtitle, this);
    sub->setObjectName(QStringLiteral("person-header-subtitle"));
    sub->setTextFont(QorType::captionStyle().font);
    sub->setColor(QorColors::textSecondary());
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(sub);
  }
  texts->addStretch(1);
  row->addLayout(texts, 1);
}

// The person and the extras are taken by value because a coroutine keeps its own copies of such
// parameters; references could dangle while the menu is open.
QCoro::Task<> showPersonMenu(QWidget* context, PersonRef person, bool closeSheet, std::optional<QPoint> at,
                             std::vector<PersonMenuExtra> extras, bool showProfile) {
  std::vector<PersonMenuEntry> entries = personMenuEntries(person, showProfile, extras);
  if (entries.empty() || !context) co_return;
  // The caller may be destroyed while the menu waits for an answer, so it is checked again before
  // it is used.
  QPointer<QWidget> caller(context);
  QWidget* window = context->window();
  QorModal::Options options;
  const bool popup = window->width() >= kWideWindow || at.has_value();
  if (popup) {
    options.kind = QorModal::Kind::popover;
    if (at) {
      // The anchor is in window coordinates, while `at` is a global position; an empty rectangle
      // marks the bare point.
      const QPoint p = window->mapFromGlobal(*at);
      options.anchor = QRect(p, QSize(0, 0));
    } else if (context->isVisible() && context->width() > 0) {
      // The anchor is the lower edge of the context. For one at (100, 200) sized 80 x 40 it starts
      // at (100, 240), 80 wide and 0 high.
      const QPoint bl = context->mapTo(window, QPoint(0, context->height()));
      options.anchor = QRect(bl, QSize(context->width(), 0));
    }
  }
  // The builder holds copies, so it does not depend on this function's locals.
  auto builder = [person, entries, popup](QorModal& modal) { return buildMenu(person, entries, modal, !popup); };
  QorModal* modal = QorModal::open(context, builder, options);
  if (!modal) co_return;
  // The task is taken before the wait, and the modal pointer is not used after it.
  QCoro::Task<std::optional<QVariant>> answer = modal->result();
  const std::optional<QVariant> chosen = co_await std::move(answer);
  // No value means the menu closed without a choice.
  if (!chosen) co_return;
  const int index = chosen->toInt();
  if (index < 0 || index >= int(entries.size())) co_return;
  const PersonMenuEntry& entry = entries[size_t(index)];
  if (entry.action == PersonAction::none) {
    // Runs before the caller is checked, so an extra's callback is called even if the widget that
    // opened the menu has gone.
    if (entry.onSelected) entry.onSelected();
    co_return;
  }
  if (!caller) co_return;
  // Looked up before the sheet closes, because closing may take the caller with it and leave
  // nothing to find the router from.
  QPointer<routing::Router> router = routing::Router::of(caller);
  if (closeSheet) {
    // The caller sits in a sheet: that sheet goes first.
    if (QorModal* sheet = QorModal::of(caller)) sheet->close();
  }
  if (!router) co_return;
  const QString location = entry.action == PersonAction::mail ? mailComposeRoute({person.riderId}, person.name)
                                                              : riderProfileRoute(person.riderId);
  // Started detached, so this task ends without waiting for the pushed page.
  startDetached(pushRouteLogged(router, location, QStringLiteral("PersonMenu")));
}

}  // namespace qor
