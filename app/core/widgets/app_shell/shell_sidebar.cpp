/*
 * Builds the navigation column for one mode in its wide or narrow form, and holds the text rules
 * for the user's name, initials and role. The constructor stacks header(), navList() and the
 * footer into content_, a child placed by hand in resizeEvent() rather than by a layout. Mode,
 * form and location stay fixed for the life of the widget, and the navigation inputs are read
 * while it is built, so a change in them needs a new sidebar. Tap handlers carry their own copies
 * of the actions.
 */
#include "app/core/widgets/app_shell/shell_sidebar.h"

#include "app/core/navigation/admin_tabs.h"
#include "app/core/navigation/shell_nav_tables.h"
#include "app/core/services/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/app_shell/league_credits_balance.h"
#include "app/core/widgets/app_shell/mode_switch.h"
#include "app/core/widgets/app_shell/prefetch_on_hover.h"
#include "app/core/widgets/app_shell/season_progress_bar.h"
#include "app/core/widgets/app_shell/shell_nav_parts.h"
#include "app/core/widgets/app_shell/shell_services.h"
#include "app/core/widgets/app_shell/shell_sidebar_footer.h"
#include "app/core/widgets/app_shell/shell_view_as.h"
#include "app/core/widgets/app_shell/team_sponsor_badge.h"
#include "app/core/widgets/beta_pill.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kSearch = 0xe8b6, kChevronLeft = 0xe5cb;

// A 1 px line in the subtle border colour.
class Divider : public QWidget {
 public:
  Divider() {
    setFixedHeight(1);
    setObjectName(QStringLiteral("shell-divider"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QorColors::borderSubtle());
  }
};

// Plain text is forced because a QLabel otherwise guesses the format and would render markup found
// in a value.
QLabel* text(const QString& value, const QorTextStyle& style) {
  auto* label = new QLabel(value);
  label->setTextFormat(Qt::PlainText);
  style.applyTo(label);
  return label;
}

QWidget* divider() {
  return new Divider;
}
}  // namespace

// Trimming serves only the test: a display name of blanks falls through to the e-mail, while a
// name with outer blanks is returned as it is. An e-mail without "@" comes back whole.
QString sidebarUserName(const std::optional<TeamContext>& context, const std::optional<QString>& email) {
  if (context && !context->displayName.trimmed().isEmpty()) return context->displayName;
  if (email && !email->isEmpty()) return email->section(QLatin1Char('@'), 0, 0);
  return QStringLiteral("Rider");
}

// "one two three" gives "OT", "rider" gives "RI" and "x" gives "X"; an empty name gives an empty
// string.
QString sidebarInitials(const QString& name) {
  const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QString out;
  if (words.size() >= 2) {
    out = words.first().left(1) + words.last().left(1);
  } else if (name.size() >= 2) {
    out = name.left(2);
  } else {
    out = name;
  }
  return out.toUpper();
}

// The order of the tests decides. Viewing as a rider hides only the league role, so league staff
// who are also team staff then read "Team Staff". A missing context reads "Free Agent", like a
// context without a team.
QString sidebarRoleLine(const std::optional<TeamContext>& context, bool viewAsRider) {
  if (context && context->isLeagueStaff && !viewAsRider) return QStringLiteral("League Staff");
  if (context && context->isTeamStaff) return QStringLiteral("Team Staff");
  if (!context || !context->teamId) return QStringLiteral("Free Agent");
  return QStringLiteral("Rider");
}

QString sidebarVersionStamp() {
  return QStringLiteral("v0.6.1");
}

ShellSidebar::ShellSidebar(AppMode mode, bool extended, QString location, ShellActions actions, QWidget* parent)
    : QWidget(parent),
      mode_(mode),
      extended_(extended),
      location_(std::move(location)),
      actions_(std::move(actions)),
      content_(new QWidget(this)) {
  setObjectName(QStringLiteral("shell-sidebar"));
  setMinimumWidth(0);
  content_->setObjectName(QStringLiteral("shell-sidebar-content"));
  using namespace ui;
  auto* version = text(sidebarVersionStamp() + QStringLiteral("  \u00b7  BETA \u00b7 free for now"),
                       QorType::captionStyle(QorColors::textMuted()));
  version->setObjectName(QStringLiteral("shell-sidebar-version"));
  Column{header(),
         when(extended_, new SeasonProgressBar),
         when(extended_, divider()),
         grow(navList(), 1),
         when(extended_, version),
         divider(),
         when(extended_, new TeamSponsorBadge(16)),
         new ShellSidebarFooter(extended_, actions_)}
      .into(content_);
  // into() has created the layout by now, so its margins and spacing can be set here; the cast
  // skips this if the layout is of another kind.
  if (auto* box = qobject_cast<QVBoxLayout*>(content_->layout())) {
    box->setContentsMargins(8, 12, 8, 12);
    box->setSpacing(8);
  }
  resize(formWidth(extended_), 600);
  connect(&adminShownTab(), &Notifier::changed, this, [this] { update(); });
}

QSize ShellSidebar::sizeHint() const {
  // The width comes from the form and not from the content, so long labels do not widen the
  // column.
  return {formWidth(extended_), content_->sizeHint().height()};
}

void ShellSidebar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The content is never narrower than its form. A wide sidebar animated down to 120 px keeps its
  // content at 240 px and clips the right half; a narrow one at 150 px stretches its content to
  // 150 px.
  content_->setGeometry(0, 0, std::max(formWidth(extended_), width()), height());
}

void ShellSidebar::paintEvent(QPaintEvent*) {
  // The backdrop blur is approximated by a denser veil of the background.
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.85);
  p.fillRect(rect(), bg);
  // Drawn at the sidebar's present right edge, so the line moves along while the width is
  // animated: x = 149 at a width of 150 px.
  p.fillRect(QRect(width() - 1, 0, 1, height()), QorColors::borderSubtle());
}

// Returns one of two layouts, the narrow one first. Both use the same three handlers, which
// capture a copy of the actions instead of this widget.
QWidget* ShellSidebar::header() {
  using namespace ui;
  const ShellNavInputs in = shellNavInputsNow();
  const QList<AppMode> modes = offeredModes(in);
  ShellActions actions = actions_;
  auto onSwitch = [actions](AppMode m) { actions.switchTo(m); };
  // One handler serves both directions: the logo expands the narrow form and the chevron collapses
  // the wide one. Without a callback the tap does nothing.
  auto toggle = [actions] {
    if (actions.toggleSidebar) actions.toggleSidebar();
  };
  auto search = [actions] { actions.openSearch(); };
  if (!extended_) {
    // The narrow form leaves out the viewing chips, so a ring around the mode switch and its
    // tooltip tell that the admin is viewing as someone else. When both a rider and a team are
    // set, the tooltip names the rider.
    const ViewingAs v = currentViewingAs();
    std::optional<QColor> ring;
    QString tip;
    if (v.rider || v.teamName) {
      ring = QorColors::secondary();
      tip = QStringLiteral("Viewing as ") + (v.rider ? QStringLiteral("rider") : QStringLiteral("team")) +
            QStringLiteral(" \u2014 expand to stop");
    }
    auto* logo = new TapTarget(new ShellLogoMark(36), toggle, QStringLiteral("Expand sidebar"));
    logo->setObjectName(QStringLiteral("shell-sidebar-expand"));
    auto* searchButton = TapTarget::icon(kSearch, search, QStringLiteral("Search"), std::nullopt,
                                         QStringLiteral("shell-sidebar-search"));
    return Column{gap(8), align(logo, Qt::AlignHCenter),
                  align(new ModeSwitch(true, mode_, modes, onSwitch, ring, tip), Qt::AlignHCenter),
                  align(searchButton, Qt::AlignHCenter), divider()}
        .widget();
  }
  // Any mode other than manager and league takes the admin subtitle.
  QString subtitle = mode_ == AppMode::manager  ? QStringLiteral("Dizuro Manager")
                     : mode_ == AppMode::league ? QStringLiteral("Dizuro League")
                                                : QStringLiteral("Dizuro Admin");
  auto* collapse = TapTarget::icon(kChevronLeft, toggle, QStringLiteral("Collapse sidebar"), std::nullopt,
                                   QStringLiteral("shell-sidebar-collapse"));
  collapse->setVisible(bool(actions.toggleSidebar));  // the drawer's sidebar has nothing to collapse
  auto* searchBody = Row{padding(10, 0, 10, 0), gap(8), new MaterialIconView(kSearch, 18),
                         grow(text(QStringLiteral("Search"), QorType::bodyStyle(QorColors::textMuted())), 1),
                         text(QStringLiteral("Ctrl K"), QorType::captionStyle(QorColors::textMuted()))}
                         .widget();
  searchBody->setFixedHeight(36);
  auto* searchField = new TapTarget(searchBody, search, QStringLiteral("Search riders, teams and races"), {}, 8);
  // The same object name as the narrow form's search button, so a lookup by name finds the search
  // in either form.
  searchField->setObjectName(QStringLiteral("shell-sidebar-search"));
  searchField->setFillsChild(true);
  // Manager mode passes no colour and leaves the choice to the pill; the other modes pass their
  // accent.
  const std::optional<QColor> pill =
      mode_ == AppMode::manager ? std::nullopt : std::optional<QColor>(appModeColor(mode_));
  return Column{gap(8),
                Row{gap(8), new ShellLogoMark(44),
                    grow(Column{text(QStringLiteral("QORVANE"),
                                     QorTextStyle{QorType::font(17, 900), QorColors::jerseyYellow(), {}}),
                                text(subtitle, QorType::captionStyle(QorColors::textSecondary())), new BetaPill(pill)},
                         1),
                    align(collapse, Qt::AlignTop)},
                new ModeSwitch(false, mode_, modes, onSwitch),
                makeViewingChips(),
                searchField,
                when(mode_ == AppMode::league, new LeagueCreditsBalance),
                when(mode_ == AppMode::admin, makeAdminContextStrip()),
                divider()}
      .widget();
}

// Makes one navigation entry, a row with its label in the wide form or an icon in the narrow one.
// `badge` is true for the top items only, so a mail route listed in a section gets no count here.
QWidget* ShellSidebar::tile(const NavItem& item, bool badge) {
  auto* face = new NavFace(item, appModeColor(mode_), routeActiveNow(location_, item.route),
                           extended_ ? NavFace::Form::sideRow : NavFace::Form::sideIcon);
  ShellActions actions = actions_;
  const QString route = item.route;
  // The label is passed as a hint only in the narrow form, where the icon stands without text.
  auto* target = new TapTarget(
      face, [actions, route] { actions.goTo(route); }, extended_ ? QString() : item.label, item.label, 10);
  target->setObjectName(QStringLiteral("shell-side-") + item.route);
  // Taken from the face, so the property and the drawn state cannot differ when the tile is built.
  target->setProperty("active", face->isActive());
  target->setMinimumHeight(44);
  target->setFillsChild(true);
  if (badge && item.route == QStringLiteral("/mail")) {
    face->badge()->followMail();
  }
  new PrefetchOnHover(target, item.route);
  return target;
}

// Fills a scrolling list in a fixed order: the view-as controls, the top items, then the sections
// with the items visible for the current inputs.
QWidget* ShellSidebar::navList() {
  auto* list = new QWidget;
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  const ShellNavInputs in = shellNavInputsNow();
  // The view-as controls appear only in the wide form of admin mode; the narrow form shows the
  // state through the ring in header().
  if (mode_ == AppMode::admin && extended_) {
    col->addWidget(new ViewAsRiderToggle(actions_.switchMode, actions_.afterNavigation));
    col->addWidget(new ViewAsTeamPicker);
    col->addSpacing(4);
  }
  for (const NavItem& item : topItemsFor(mode_)) col->addWidget(tile(item, true));
  const QList<NavSection> sections = navSectionsFor(mode_, in);
  if (!sections.isEmpty()) col->addSpacing(8);
  for (const NavSection& section : sections) {
    // The narrow form drops the section titles, so the icons of successive sections follow each
    // other directly.
    if (extended_) {
      auto* title = text(section.title, QorType::captionStyle(QorColors::textMuted(), 700));
      title->setObjectName(QStringLiteral("shell-sidebar-section"));
      title->setContentsMargins(12, 8, 0, 2);
      col->addWidget(title);
    }
    for (const NavItem& item : section.items)
      if (navItemVisibleFor(item, in)) col->addWidget(tile(item, false));
  }
  // Takes up the spare height when the list is shorter than the viewport, which would otherwise be
  // spread among the tiles.
  col->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("shell-sidebar-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  scroll->viewport()->setAutoFillBackground(false);
  // Comes after setWidget(), which switches this fill on; the list must stay clear for the veil
  // painted by the sidebar to show through.
  list->setAutoFillBackground(false);
  return scroll;
}

}  // namespace qor
