#include "app/core/widgets/app_shell/shell_sidebar.h"

#include "app/core/navigation/admin_tabs.h"
#include "app/core/navigation/shell_nav_tables.h"
#include "app/core/services/supabase_service.h"
#include "app/core/services/user_status_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/rider_rules.h"
#include "app/core/widgets/app_shell/mode_switch.h"
#include "app/core/widgets/app_shell/prefetch_on_hover.h"
#include "app/core/widgets/app_shell/shell_nav_parts.h"
#include "app/core/widgets/app_shell/shell_stand_ins.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kSearch = 0xe8b6, kChevronLeft = 0xe5cb;

// The logo mark, tinted in the yellow jersey colour.
class LogoMark : public QWidget {
 public:
  explicit LogoMark(int size, QWidget* parent = nullptr) : QWidget(parent) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = QorColors::jerseyYellow();
    p.setPen(QPen(c, width() / 9.0));
    const qreal m = width() / 6.0;
    p.drawEllipse(QRectF(rect()).adjusted(m, m, -m, -m));
    p.drawLine(QPointF(width() * 0.58, height() * 0.58), QPointF(width() * 0.86, height() * 0.86));
  }
};

QLabel* text(const QString& value, const QorTextStyle& style) {
  auto* label = new QLabel(value);
  label->setTextFormat(Qt::PlainText);
  style.applyTo(label);
  return label;
}

QWidget* divider() {
  auto* line = new QWidget;
  line->setFixedHeight(1);
  line->setObjectName(QStringLiteral("shell-divider"));
  line->setAttribute(Qt::WA_StyledBackground, false);
  return line;
}

// The avatar: initials on a diagonal green-to-blue gradient.
class Avatar : public QWidget {
 public:
  Avatar(QString initials, int size, QWidget* parent = nullptr) : QWidget(parent), initials_(std::move(initials)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(0x4A, 0xDE, 0x80));
    g.setColorAt(1, QColor(0x2E, 0x86, 0xAB));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(rect()));
    p.setPen(Qt::white);
    p.setFont(QorType::font(width() > 32 ? 13 : 11, 700));
    p.drawText(rect(), Qt::AlignCenter, initials_);
  }

 private:
  QString initials_;
};

QString presenceLabel(UserPresence presence) {
  switch (presence) {
    case UserPresence::online:
      return QStringLiteral("Online");
    case UserPresence::away:
      return QStringLiteral("Away");
    case UserPresence::busy:
      return QStringLiteral("Busy");
    case UserPresence::offline:
      return QStringLiteral("Offline");
  }
  return QStringLiteral("Online");
}
QColor presenceColor(UserPresence presence) {
  switch (presence) {
    case UserPresence::online:
      return QorColors::success();
    case UserPresence::away:
      return QorColors::warning();
    case UserPresence::busy:
      return QorColors::error();
    case UserPresence::offline:
      break;
  }
  return QorColors::textMuted();
}
}  // namespace

// Signs out, then leaves for "/login" if the footer is still shown; a failed
// sign-out keeps the user where they are (the error is only logged).
static QCoro::Task<> signOutThenLogin(QPointer<ShellSidebar> sidebar, ShellActions actions) {
  try {
    co_await SupabaseService::client().auth().signOut();
  } catch (const std::exception& e) {
    log("Shell", QStringLiteral("sign-out failed: %1").arg(QString::fromUtf8(e.what())));
    co_return;
  }
  if (sidebar) actions.goTo(QStringLiteral("/login"));
}

QString sidebarUserName(const std::optional<TeamContext>& context, const std::optional<QString>& email) {
  if (context && !context->displayName.trimmed().isEmpty()) return context->displayName;
  if (email && !email->isEmpty()) return email->section(QLatin1Char('@'), 0, 0);
  return QStringLiteral("Rider");
}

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
    : QWidget(parent), mode_(mode), extended_(extended), location_(std::move(location)), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("shell-sidebar"));
  setFixedWidth(extended ? 240 : 60);
  using namespace ui;
  Column{header(), grow(navList(), 1),
         when(extended_, text(sidebarVersionStamp() + QStringLiteral("  \u00b7  BETA \u00b7 free for now"),
                              QorType::captionStyle(QorColors::textMuted()))),
         footer()}
      .into(this);
  if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
    box->setContentsMargins(8, 12, 8, 12);
    box->setSpacing(8);
  }
  connect(&adminShownTab(), &Notifier::changed, this, [this] { update(); });
}

void ShellSidebar::paintEvent(QPaintEvent*) {
  // The backdrop blur is approximated by a denser veil of the background.
  QPainter p(this);
  QColor bg = QorColors::background();
  bg.setAlphaF(0.85);
  p.fillRect(rect(), bg);
  p.fillRect(QRect(width() - 1, 0, 1, height()), QorColors::borderSubtle());
}

QWidget* ShellSidebar::header() {
  using namespace ui;
  const ShellNavInputs in = shellNavInputsNow();
  const QList<AppMode> modes = offeredModes(in);
  ShellActions actions = actions_;
  auto onSwitch = [actions](AppMode m) { actions.switchTo(m); };
  auto toggle = [actions] {
    if (actions.toggleSidebar) actions.toggleSidebar();
  };
  auto search = [actions] { actions.openSearch(); };
  if (!extended_) {
    const ViewingAs v = currentViewingAs();
    std::optional<QColor> ring;
    QString tip;
    if (v.rider || v.teamName) {
      ring = QorColors::secondary();
      tip = QStringLiteral("Viewing as ") + (v.rider ? QStringLiteral("rider") : QStringLiteral("team")) +
            QStringLiteral(" \u2014 expand to stop");
    }
    auto* logo = new TapTarget(new LogoMark(36), toggle, QStringLiteral("Expand sidebar"));
    logo->setObjectName(QStringLiteral("shell-sidebar-expand"));
    auto* searchButton = TapTarget::icon(kSearch, search, QStringLiteral("Search"), std::nullopt,
                                         QStringLiteral("shell-sidebar-search"));
    return Column{gap(8), align(logo, Qt::AlignHCenter),
                  align(new ModeSwitch(true, mode_, modes, onSwitch, ring, tip), Qt::AlignHCenter),
                  align(searchButton, Qt::AlignHCenter)}
        .widget();
  }
  QString subtitle = mode_ == AppMode::manager  ? QStringLiteral("Dizuro Manager")
                     : mode_ == AppMode::league ? QStringLiteral("Dizuro League")
                                                : QStringLiteral("Dizuro Admin");
  auto* collapse = TapTarget::icon(kChevronLeft, toggle, QStringLiteral("Collapse sidebar"), std::nullopt,
                                   QStringLiteral("shell-sidebar-collapse"));
  auto* searchBody = Row{padding(10, 0, 10, 0), gap(8), new MaterialIconView(kSearch, 18),
                         grow(text(QStringLiteral("Search"), QorType::bodyStyle(QorColors::textMuted())), 1),
                         text(QStringLiteral("Ctrl K"), QorType::captionStyle(QorColors::textMuted()))}
                         .widget();
  searchBody->setFixedHeight(36);
  auto* searchField = new TapTarget(searchBody, search, QStringLiteral("Search riders, teams and races"), {}, 8);
  searchField->setObjectName(QStringLiteral("shell-sidebar-search"));
  searchField->setFillsChild(true);
  const QColor pill = mode_ == AppMode::manager ? QColor() : appModeColor(mode_);
  return Column{
      gap(8),
      Row{gap(8), new LogoMark(44),
          grow(Column{text(QStringLiteral("QORVANE"),
                           QorTextStyle{QorType::font(17, 900), QorColors::jerseyYellow(), {}}),
                      text(subtitle, QorType::captionStyle(QorColors::textSecondary())), new ShellBetaPill(pill)},
               1),
          align(collapse, Qt::AlignTop)},
      new ModeSwitch(false, mode_, modes, onSwitch),
      makeViewingChips(),
      searchField,
      when(mode_ == AppMode::admin, makeAdminContextStrip())}
      .widget();
}

QWidget* ShellSidebar::tile(const NavItem& item, bool badge) {
  auto* face = new NavFace(item, appModeColor(mode_), routeActiveNow(location_, item.route),
                           extended_ ? NavFace::Form::sideRow : NavFace::Form::sideIcon);
  ShellActions actions = actions_;
  const QString route = item.route;
  auto* target = new TapTarget(
      face, [actions, route] { actions.goTo(route); }, extended_ ? QString() : item.label, item.label, 10);
  target->setObjectName(QStringLiteral("shell-side-") + item.route);
  target->setProperty("active", face->isActive());
  target->setMinimumHeight(44);
  target->setFillsChild(true);
  if (badge && item.route == QStringLiteral("/mail")) {
    face->badge()->setCount(shellMailUnread().value());
    connect(&shellMailUnread(), &Notifier::changed, face,
            [face] { face->badge()->setCount(shellMailUnread().value()); });
  }
  new PrefetchOnHover(target, item.route);
  return target;
}

QWidget* ShellSidebar::navList() {
  auto* list = new QWidget;
  auto* col = new QVBoxLayout(list);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(2);
  const ShellNavInputs in = shellNavInputsNow();
  for (const NavItem& item : topItemsFor(mode_)) col->addWidget(tile(item, true));
  const QList<NavSection> sections = navSectionsFor(mode_, in);
  if (!sections.isEmpty()) col->addSpacing(8);
  for (const NavSection& section : sections) {
    if (extended_) {
      auto* title = text(section.title, QorType::captionStyle(QorColors::textMuted(), 700));
      title->setObjectName(QStringLiteral("shell-sidebar-section"));
      title->setContentsMargins(12, 8, 0, 2);
      col->addWidget(title);
    }
    for (const NavItem& item : section.items)
      if (navItemVisibleFor(item, in)) col->addWidget(tile(item, false));
  }
  col->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("shell-sidebar-list"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(list);
  scroll->viewport()->setAutoFillBackground(false);
  list->setAutoFillBackground(false);
  return scroll;
}

QWidget* ShellSidebar::footer() {
  using namespace ui;
  const auto ctx = TeamContextService::instance().contextNotifier().value();
  std::optional<QString> email;
  if (SupabaseService::isInitialized())
    if (const auto user = SupabaseService::currentUser()) email = user->email;
  const QString name = formatRiderName(sidebarUserName(ctx, email));
  const QString initials = sidebarInitials(sidebarUserName(ctx, email));
  ShellActions actions = actions_;
  QPointer<ShellSidebar> guard(this);
  auto openMenu = [guard, actions, email] {
    if (!guard) return;
    QMenu menu(guard);
    if (email) {
      menu.addAction(*email)->setEnabled(false);
      menu.addSeparator();
    }
    const std::pair<const char*, const char*> rows[] = {
        {"Settings", "/settings"},
        {"Get help", "/feedback/submit?type=support_ticket"},
        {"Request a feature", "/feedback/submit?type=feature_request"},
        {"My tickets", "/my-tickets"},
    };
    for (const auto& [label, route] : rows) {
      const QString r = QString::fromLatin1(route);
      QObject::connect(menu.addAction(QString::fromLatin1(label)), &QAction::triggered, &menu,
                       [actions, r] { actions.goTo(r); });
    }
    QObject::connect(menu.addAction(QStringLiteral("About")), &QAction::triggered, &menu, [guard] {
      if (guard)
        QMessageBox::about(guard, QStringLiteral("Qorvane Dizuro"),
                           QStringLiteral("Qorvane Dizuro\nBeta \u00b7 ") + sidebarVersionStamp());
    });
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("Sign out")), &QAction::triggered, &menu,
                     [guard, actions] { startDetached(signOutThenLogin(guard, actions)); });
    menu.exec(QCursor::pos());
  };
  auto* avatar = new TapTarget(new Avatar(initials, extended_ ? 36 : 32), openMenu, name, name, 1000);
  avatar->setObjectName(QStringLiteral("shell-sidebar-avatar"));
  if (!extended_) {
    auto* narrow = Column{divider(), align(avatar, Qt::AlignHCenter)}.widget();
    narrow->setMinimumHeight(48);
    return narrow;
  }
  const UserPresence presence = UserStatusService::instance().presence().value();
  auto* footer =
      Row{gap(8), avatar,
          grow(Column{text(name, QorType::bodyStyle(QorColors::textPrimary(), 700)),
                      text(sidebarRoleLine(ctx, viewAsRider().value()), QorType::captionStyle(QorColors::textMuted())),
                      text(QStringLiteral("\u25cf ") + presenceLabel(presence),
                           QorType::captionStyle(presenceColor(presence)))},
               1)}
          .widget();
  footer->setObjectName(QStringLiteral("shell-sidebar-footer"));
  footer->setMinimumHeight(60);
  return footer;
}

}  // namespace qor
