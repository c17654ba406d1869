/*
 * Builds the squad chip of a page header, runs the menu behind it, and builds the view a team
 * without squads gets. The constructor decides once, through opensMenu(), whether the chip can be
 * tapped. A tap starts a detached coroutine that opens the pop-over, waits for the chosen row's
 * number and turns that number back into a squad, the whole team or the club action. The chip does
 * not change its own label after a choice; it only calls the callback it was given.
 */
#include "app/features/team_stats/views/squad_switcher.h"

#include "app/core/feedback/qor_elided_text.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dot.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_menu_row.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_text.h"
#include "app/features/team_stats/views/team_stats_frame.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kExpand = 0xe5cf;  // expand_more
constexpr char16_t kTree = 0xe97a;    // account_tree
constexpr int kMenuRowHeight = 48;
constexpr int kDot = 10;
// Rows for squads carry their index in the list, from 0 up, so these two entries take negative
// numbers that no index can equal.
constexpr int kWholeTeam = -1;
constexpr int kClub = -2;

QWidget* squadDot(const Squad& squad) {
  return new SquadDot(squad.hex, kDot);
}

// One line cut with an ellipsis: as wide as the text asks, narrower when the
// row has less room.
QorElidedText* oneLine(const QString& text, const QorTextStyle& style) {
  return new QorElidedText(text, style, 1);
}

// One entry of the menu; choosing it closes the pop-over with its value.
class SquadSwitcherRow : public QorMenuRow {
 public:
  SquadSwitcherRow(const QString& key, const QString& label, int value, QWidget* leading, QWidget* trailing,
                   QorModal& modal)
      : QorMenuRow(QVariant(value), modal) {
    setObjectName(key);
    setAccessibleName(label);
    setFixedHeight(kMenuRowHeight);
    using namespace ui;
    // Either side widget may be null and is then left out. The label takes the spare width, which
    // pushes the trailing widget to the right edge.
    Row{padding(QorSpace::s16, 0), gap(QorSpace::s8), when(leading != nullptr, align(leading, Qt::AlignVCenter)),
        grow(align(oneLine(label, QorType::bodyStyle(QorColors::textPrimary())), Qt::AlignVCenter)),
        when(trailing != nullptr, align(trailing, Qt::AlignVCenter))}
        .into(this);
  }
};

// Row values are indexes into `squads`, so whoever reads the answer must look it up in the same
// list in the same order. With three squads the rows carry 0, 1 and 2, then -1 for the whole team
// and -2 for the club when those are offered.
QWidget* buildMenu(const QList<Squad>& squads, bool wholeTeam, bool club, QorModal& modal) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("squad-switcher-menu"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, QorSpace::s8, 0, QorSpace::s8);
  column->setSpacing(0);
  for (int i = 0; i < squads.size(); ++i) {
    const Squad& squad = squads[i];
    const QString division = squad.divisionLabel();
    // A squad without a division gets no trailing label at all, not an empty one that would still
    // take up a gap.
    QWidget* label = division.isEmpty() ? nullptr : taSmall(division, {}, 1);
    // The division stays whole; a long squad name gives way instead.
    if (label) label->setMinimumWidth(label->sizeHint().width());
    column->addWidget(new SquadSwitcherRow(QStringLiteral("squad-switcher-squad-") + squad.id, squad.name, i,
                                           squadDot(squad), label, modal));
  }
  if (wholeTeam)
    column->addWidget(new SquadSwitcherRow(QStringLiteral("squad-switcher-team"), QStringLiteral("Whole team"),
                                           kWholeTeam, nullptr, nullptr, modal));
  if (club)
    column->addWidget(new SquadSwitcherRow(QStringLiteral("squad-switcher-club"), QStringLiteral("Club overview"),
                                           kClub, new QorIconGlyph(kTree, 18, QorColors::textSecondary()), nullptr,
                                           modal));
  return box;
}

// Runs detached from a button click, so no caller waits for it: an exception is caught and logged
// here. The router comes as a guarded pointer because it may be gone by the time it is used.
QCoro::Task<> pushClub(QPointer<routing::Router> router) {
  try {
    if (!router) co_return;
    QCoro::Task<QVariant> push = router->push(QStringLiteral("/club"));
    co_await std::move(push);
  } catch (const std::exception& e) {
    log(u"TeamStats", QStringLiteral("could not open the club page: ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace

SquadSwitcher::SquadSwitcher(QList<Squad> squads, std::optional<Squad> current, Select onSelect,
                             std::function<void()> onClub, bool offerWholeTeam, QWidget* parent)
    : QWidget(parent),
      squads_(std::move(squads)),
      current_(std::move(current)),
      onSelect_(std::move(onSelect)),
      onClub_(std::move(onClub)),
      offerWholeTeam_(offerWholeTeam) {
  using namespace ui;
  // Safe to ask here because the three members opensMenu() reads are already set by the
  // initialiser list.
  const bool menu = opensMenu();
  auto* name = oneLine(current_ ? current_->name : QStringLiteral("Whole team"),
                       QorType::bodyStyle(QorColors::textPrimary(), 700));
  name->setObjectName(QStringLiteral("squad-switcher-name"));
  std::vector<Item> items;
  if (current_) {
    items.push_back(align(squadDot(*current_), Qt::AlignVCenter));
    items.push_back(Space{QorSpace::s8});
  }
  // The name takes all the room left, so the arrow of a menu chip stands at the right end and a
  // long name is cut before it.
  items.push_back(grow(name));
  if (menu) {
    items.push_back(Space{QorSpace::s4});
    items.push_back(align(new QorIconGlyph(kExpand, 18, QorColors::textSecondary()), Qt::AlignVCenter));
  }
  auto* content = Row{gap(0), std::move(items)}.widget();
  QorTintedBox::Look look;
  look.fill = [] { return QColor(Qt::transparent); };
  look.border = &QorColors::border;
  look.radius = QorRadius::md;
  look.padding = QMargins(QorSpace::s12, QorSpace::s8, QorSpace::s12, QorSpace::s8);
  auto* chip = new QorTintedBox(content, look);
  chip->setMinimumHeight(QorSize::tapTarget);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A plain chip is added bare, without a tap target, so it does not look or act like a control.
  if (!menu) {
    chip->setObjectName(QStringLiteral("squad-switcher-chip"));
    layout->addWidget(chip);
    return;
  }
  QPointer<SquadSwitcher> self(this);
  auto* tap = new TapTarget(chip, [self] {
    if (self) self->openMenu();
  }, QStringLiteral("Pick a squad"), {}, QorRadius::md);
  tap->setObjectName(QStringLiteral("squad-switcher"));
  tap->setFillsChild(true);
  layout->addWidget(tap);
}

// One squad alone gives a plain chip. One squad with a club action gives a menu of two rows, the
// squad and the club. The constructor and openMenu() both ask here, so the look of the chip and
// its behaviour agree.
bool SquadSwitcher::opensMenu() const {
  return squads_.size() >= 2 || static_cast<bool>(onClub_) || offerWholeTeam_;
}

void SquadSwitcher::openMenu() {
  if (opensMenu()) startDetached(runMenu(QPointer<SquadSwitcher>(this)));
}

// Static, with a guarded pointer by value, because the coroutine may outlive the chip while the
// menu is open. Anything needed from the chip after the wait has to come after a new check of
// `self`.
QCoro::Task<> SquadSwitcher::runMenu(QPointer<SquadSwitcher> self) {
  if (!self) co_return;
  QWidget* window = self->window();
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  // A strip of no height along the chip's lower edge, in window coordinates. A chip at (16, 80)
  // that is 300 wide and 44 high gives (16, 124) with size 300 x 0.
  options.anchor = QRect(self->mapTo(window, QPoint(0, self->height())), QSize(self->width(), 0));
  // A chip 140 wide still gets a menu of at least 220; one 300 wide gets at least 300.
  options.minWidth = std::max(220, self->width());
  // Copied before the wait: the menu is built from this list and the answer is looked up in it, so
  // the indexes match whatever happens to the chip meanwhile.
  const QList<Squad> squads = self->squads_;
  const bool wholeTeam = self->offerWholeTeam_;
  const bool club = static_cast<bool>(self->onClub_);
  auto builder = [squads, wholeTeam, club](QorModal& modal) { return buildMenu(squads, wholeTeam, club, modal); };
  QorModal* modal = QorModal::open(self, builder, options);
  if (!modal) co_return;
  QCoro::Task<std::optional<QVariant>> answer = modal->result();
  const std::optional<QVariant> chosen = co_await std::move(answer);
  // No value means the menu closed without a choice, and then nothing is called.
  if (!self || !chosen) co_return;
  const int value = chosen->toInt();
  // The actions may rebuild the header this chip sits in: they run on copies.
  if (value == kClub) {
    const std::function<void()> club = self->onClub_;
    if (club) club();
    co_return;
  }
  const Select select = self->onSelect_;
  if (!select) co_return;
  if (value == kWholeTeam)
    select(std::nullopt);
  else if (value >= 0 && value < squads.size())
    select(squads[value]);
}

// Centres a heading, a text and the club button. The scope is only read here to choose the
// wording, so a change of rights needs a new view.
NoSquadsView::NoSquadsView(const TeamStatsScope& scope, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("team-stats-no-squads"));
  auto* heading = qorParagraph(QStringLiteral("Your team has no ZRL squad yet."), QorType::headingStyle().font,
                               &QorColors::textPrimary, QStringLiteral("team-stats-no-squads-title"));
  heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  const QString who = scope.squads.canManage ? QStringLiteral("Make one on the Club page.")
                                             : QStringLiteral("Your manager makes it on the Club page.");
  auto* text = qorParagraph(QStringLiteral("A squad is one WTRL team (up to 10 riders, five race). ") + who,
                            QorType::bodyStyle().font, &QorColors::textSecondary,
                            QStringLiteral("team-stats-no-squads-text"));
  text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPushButton* open = nullptr;
  open = qorButton(QStringLiteral("Open Club"), QStringLiteral("team-stats-open-club"), QorButtonKind::outlined,
                   QorButtonTone::accent, kTree, 18);
  QPointer<NoSquadsView> self(this);
  // The router is looked up at the click, not while the view is being built, when it may have no
  // parent yet.
  connect(open, &QPushButton::clicked, this, [self] {
    if (self) startDetached(pushClub(routing::Router::of(self)));
  });
  auto* column = Column{gap(0), heading, Space{QorSpace::s8}, text, when(open != nullptr, Space{QorSpace::s16}),
                        when(open != nullptr, align(open, Qt::AlignHCenter))}
                     .widget();
  column->setMaximumWidth(560);
  // The large factor favours the column over the stretches beside it until it reaches its maximum
  // of 560; wider windows share the rest on both sides, which keeps it in the middle.
  Column{padding(QorSpace::s24), Stretch{}, Row{Stretch{}, grow(column, 100), Stretch{}}, Stretch{}}.into(this);
}

}  // namespace qor
