/*
 * Builds the user footer of the sidebar and the two popovers it opens. The constructor reads the
 * team context and the signed-in user once, so the name, initials, role and email stay as they are
 * until a new footer is built; within the footer only the presence line follows changes by itself.
 * Taps go through TapTarget callbacks to openAccountMenu() or openPresencePicker(), which fill a
 * QorModal with rows. A row closes its modal first and then navigates or starts a detached task.
 * Callbacks that may outlive the footer or the modal hold a QPointer and check it.
 */
#include "app/core/shell/shell_sidebar_footer.h"

#include "app/core/account/sign_out.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_rule_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/rider/rider_rules.h"
#include "app/core/shell/shell_footer_names.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/a11y/arrow_focus.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kSettings = 0xe8b8, kHelp = 0xe887, kBulb = 0xe0f0, kTicket = 0xe638, kInfo = 0xe88e,
                   kLogout = 0xe9ba, kUnfold = 0xe5d7;

// The avatar: initials on a diagonal green-to-blue gradient.
class Avatar : public QWidget {
 public:
  Avatar(QString initials, int size, QWidget* parent = nullptr) : QWidget(parent), initials_(std::move(initials)) {
    setFixedSize(size, size);
    // Pointer events pass through to the TapTarget around the avatar, which owns the tap.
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
    // The 36 px avatar of the wide form gets size 13; the 32 px one of the narrow form gets 11,
    // because 32 is not above 32.
    p.setFont(QorType::font(width() > 32 ? 13 : 11, 700));
    p.drawText(rect(), Qt::AlignCenter, initials_);
  }

 private:
  QString initials_;
};

// A coloured dot, then a label; `chevron` adds the up-and-down arrows.
class PresenceFace : public QWidget {
 public:
  // Serves two places. The footer line passes no `fixed` value and shows the user's live presence
  // with the arrows; a picker row passes its own presence and no arrows, with `bold` marking the
  // current one. `bold` has no effect while `chevron` is set.
  PresenceFace(std::optional<UserPresence> fixed, bool chevron, bool bold = false, QWidget* parent = nullptr)
      : QWidget(parent), fixed_(fixed), chevron_(chevron), bold_(bold) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only a face without a fixed presence has to repaint on a change. With `this` as the context,
    // the connection ends when the face is destroyed.
    if (!fixed_) connect(&UserStatusService::instance().presence(), &Notifier::changed, this, [this] { update(); });
  }
  QSize sizeHint() const override { return {140, chevron_ ? 20 : 48}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const UserPresence presence = fixed_.value_or(UserStatusService::instance().presence().value());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The footer line starts flush left, a picker row 16 px in. The dot is 8 px wide and the text
    // begins 14 px after x: in a picker row the dot covers 16 to 24 and the label starts at 30.
    const int x = chevron_ ? 0 : 16;
    p.setPen(Qt::NoPen);
    p.setBrush(presenceColor(presence));
    p.drawEllipse(QPointF(x + 4, height() / 2.0), 4, 4);
    const QFont font = chevron_ ? QorType::font(12) : QorType::font(14, bold_ ? 700 : 400);
    p.setFont(font);
    p.setPen(chevron_ ? QorColors::textMuted() : bold_ ? QorColors::textPrimary() : QorColors::textSecondary());
    const QString label = presenceLabel(presence);
    const QRect text(x + 14, 0, width() - x - 14, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    if (chevron_) {
      // The arrows follow the measured end of the word, not the right edge, so they move when the
      // presence changes from "Busy" to "Offline". The measuring font must be the one the label
      // was drawn with.
      const int after = text.left() + QFontMetrics(font).horizontalAdvance(label) + 2;
      drawMaterialIcon(p, QRectF(after, (height() - 14) / 2.0, 14, 14), kUnfold, 14, QorColors::textMuted());
    }
  }

 private:
  std::optional<UserPresence> fixed_;
  bool chevron_;
  bool bold_;
};

QLabel* text(const QString& value, const QorTextStyle& style) {
  auto* label = new ShellElidedLabel(value);
  style.applyTo(label);
  return label;
}

// A 48 px menu row: a small icon, then the label.
QWidget* menuRow(char16_t icon, const QString& label, const QString& key, std::function<void()> onTap) {
  using namespace ui;
  auto* glyph = new MaterialIconView(icon, 18, QorColors::textSecondary());
  glyph->setFixedSize(18, 18);
  auto* face =
      Row{padding(14, 0, 14, 0), gap(12), glyph, grow(text(label, QorType::bodyStyle(QorColors::textPrimary())), 1)}
          .widget();
  face->setFixedHeight(48);
  auto* target = new TapTarget(face, std::move(onTap), {}, label);
  target->setObjectName(key);
  target->setFillsChild(true);
  return target;
}

QWidget* menuDivider() {
  auto* line = new QWidget;
  line->setFixedHeight(1);
  line->setObjectName(QStringLiteral("shell-menu-divider"));
  line->setAutoFillBackground(false);
  return line;
}

// The menu's "Sign out": while a sign-out runs (from here or elsewhere) it
// reads "Signing out…" and takes no tap.
QWidget* signOutRow(std::function<void()> onTap) {
  QWidget* row = menuRow(kLogout, QStringLiteral("Sign out"), QStringLiteral("account-sign-out"), std::move(onTap));
  auto* label = row->findChild<QLabel*>();
  // Text and enabled state are set together from the one shared flag, so a failed sign-out also
  // brings the row back to "Sign out" once the flag drops.
  const auto show = [row, label] {
    const bool running = signOutRunning().value();
    if (label) label->setText(running ? signingOutText() : QStringLiteral("Sign out"));
    row->setEnabled(!running);
  };
  // `row` is the context, so the connection ends with the menu and the captured pointers are not
  // used after it.
  QObject::connect(&signOutRunning(), &Notifier::changed, row, show);
  // The notifier reports changes only; a menu opened while a sign-out is already running needs
  // this first call to start out disabled.
  show();
  return row;
}

// Signs out, then leaves for "/login" while the footer is still shown; a
// failed sign-out keeps the user where they are (the error is only logged).
QCoro::Task<> signOutThenLogin(QPointer<ShellSidebarFooter> footer, ShellActions actions) {
  // Footer and actions are taken by value and so live in the coroutine frame: the menu that
  // started this has already been closed when the await resumes.
  try {
    co_await signOutUser();
  } catch (const std::exception& e) {
    log("Shell", QStringLiteral("sign-out failed: %1").arg(QString::fromUtf8(e.what())));
    co_return;
  }
  // Checked after the await, since the sidebar may have replaced or dropped the footer in the
  // meantime.
  if (footer) actions.goTo(QStringLiteral("/login"));
}

// The about dialog: the application's name and version.
QCoro::Task<> showAbout(QPointer<QWidget> context) {
  if (!context) co_return;
  // Named before the await: GCC 12 destroys a lambda written inside an awaiting statement twice.
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("about-ok"));
    qorSetButtonKind(ok, QorButtonKind::filled);
    // The button is connected with the modal as context, and the guard covers a modal that is
    // already gone when the click is handled.
    QPointer<QorModal> guard(&modal);
    QObject::connect(ok, &QPushButton::clicked, &modal, [guard] {
      if (guard) guard->close();
    });
    using namespace ui;
    return Column{
        padding(24), gap(8), text(QStringLiteral("Qorvane Dizuro"), QorType::headingStyle(QorColors::textPrimary())),
        text(QStringLiteral("Beta \u00b7 ") + sidebarVersionStamp(), QorType::bodyStyle(QorColors::textSecondary())),
        Row{Stretch{}, ok}}
        .widget();
  };
  co_await showQorDialog(context, std::move(builder));
}

// Both popovers give their anchor in the coordinates of the top-level window, not of the footer.
QPoint windowPos(const QWidget* widget, QPoint local) {
  return widget->mapTo(widget->window(), local);
}
}  // namespace

// The picker also builds its object names from these words in lower case, "Away" giving
// "presence-option-away", so a changed label changes the name as well.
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
  // Reached only by a value outside the four enumerators.
  return QStringLiteral("Online");
}

ShellSidebarFooter::ShellSidebarFooter(bool extended, ShellActions actions, QWidget* parent)
    : QWidget(parent), extended_(extended), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("shell-sidebar-footer"));
  using namespace ui;
  const auto ctx = TeamContextService::instance().contextNotifier().value();
  // The user is asked for only once the service is initialized. Without a user the email stays
  // unset, which the name lookup below and the account menu both have to handle.
  if (SupabaseService::isInitialized())
    if (const auto user = SupabaseService::currentUser()) email_ = user->email;
  // The initials come from the raw name, while the formatted one is what the footer shows and what
  // the avatar's TapTarget is given.
  const QString raw = sidebarUserName(ctx, email_);
  const QString name = formatRiderName(raw);
  const int size = extended_ ? 36 : 32;
  QPointer<ShellSidebarFooter> guard(this);
  auto* avatar = new TapTarget(
      new Avatar(sidebarInitials(raw), size),
      [guard] {
        if (guard) guard->openAccountMenu();
      },
      name, name, 1000);
  avatar->setObjectName(QStringLiteral("shell-sidebar-avatar"));
  avatar->setCursor(Qt::PointingHandCursor);
  avatar_ = avatar;
  // The narrow form ends here with the avatar alone: the name, role and presence widgets are not
  // created, so code that looks them up by name must expect null.
  if (!extended_) {
    Column{align(avatar, Qt::AlignHCenter)}.into(this);
    setMinimumHeight(48);
    return;
  }
  auto* presence = new TapTarget(
      new PresenceFace(std::nullopt, true),
      [guard] {
        if (guard) guard->openPresencePicker();
      },
      {}, QStringLiteral("Set your status"), 6);
  presence->setObjectName(QStringLiteral("shell-sidebar-presence"));
  presence->setFillsChild(true);
  // Equal minimum and maximum pin the line at 24 px, although the face itself hints 20.
  presence->setMinimumHeight(24);
  presence->setMaximumHeight(24);
  auto* shown = text(name, QorType::bodyStyle(QorColors::textPrimary(), 700));
  shown->setObjectName(QStringLiteral("shell-sidebar-name"));
  auto* role = text(sidebarRoleLine(ctx, viewAsRider().value()), QorType::captionStyle(QorColors::textMuted()));
  role->setObjectName(QStringLiteral("shell-sidebar-role"));
  Row{gap(8), align(avatar, Qt::AlignTop), grow(Column{gap(0), shown, role, presence}, 1)}.into(this);
  setMinimumHeight(60);
}

void ShellSidebarFooter::openAccountMenu() {
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  options.minWidth = 220;
  options.maxWidth = 280;
  const int size = avatar_ ? avatar_->height() : 36;
  // The anchor lies above the avatar by the avatar's height plus 8 px. With a height of 36 and its
  // top at y = 700, the anchor is at 700 - 44 = 656.
  const QPoint at = windowPos(avatar_ ? avatar_ : this, QPoint(0, 0)) - QPoint(0, size + 8);
  options.anchor = QRect(at, QSize(1, 1));
  // The builder and its rows get copies instead of `this`, so an open menu keeps working when the
  // sidebar replaces the footer behind it.
  const ShellActions actions = actions_;
  const std::optional<QString> email = email_;
  QPointer<ShellSidebarFooter> guard(this);
  QorModal::open(
      this,
      [actions, email, guard](QorModal& modal) -> QWidget* {
        auto* menu = new QWidget;
        menu->setObjectName(QStringLiteral("shell-account-menu"));
        moveFocusWithArrows(menu);
        auto* col = new QVBoxLayout(menu);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(0);
        QPointer<QorModal> m(&modal);
        // Makes the tap handler for one route. Each handler owns its copies of the actions and the
        // route, because this builder has returned long before a row is tapped.
        auto go = [actions, m](QString route) {
          return [actions, m, route] {
            if (m) m->close();
            actions.goTo(route);
          };
        };
        // Without an email both the address and its divider are left out, and the menu starts with
        // "Settings".
        if (email) {
          auto* address = text(*email, QorType::captionStyle(QorColors::textMuted()));
          address->setObjectName(QStringLiteral("shell-account-email"));
          address->setContentsMargins(14, 8, 14, 8);
          address->setEnabled(false);
          col->addWidget(address);
          col->addWidget(menuDivider());
        }
        col->addWidget(menuRow(kSettings, QStringLiteral("Settings"), QStringLiteral("account-settings"),
                               go(QStringLiteral("/settings"))));
        col->addWidget(menuRow(kHelp, QStringLiteral("Get help"), QStringLiteral("account-help"),
                               go(QStringLiteral("/feedback/submit?type=support_ticket"))));
        col->addWidget(menuRow(kBulb, QStringLiteral("Request a feature"), QStringLiteral("account-feature"),
                               go(QStringLiteral("/feedback/submit?type=feature_request"))));
        col->addWidget(menuRow(kTicket, QStringLiteral("My tickets"), QStringLiteral("account-tickets"),
                               go(QStringLiteral("/my-tickets"))));
        // The dialog is opened on the footer and not on the menu, which is closing at that moment;
        // if the footer is gone, no dialog appears.
        col->addWidget(menuRow(kInfo, QStringLiteral("About"), QStringLiteral("account-about"), [m, guard] {
          if (m) m->close();
          if (guard) startDetached(showAbout(guard.data()));
        }));
        col->addWidget(menuDivider());
        col->addWidget(signOutRow([m, guard, actions] {
          // The row is disabled while a sign-out runs; this check also stops a call that reaches
          // the handler anyway, before the menu closes or a second sign-out starts.
          if (signOutRunning().value()) return;
          if (m) m->close();
          startDetached(signOutThenLogin(guard, actions));
        }));
        return menu;
      },
      options);
}

void ShellSidebarFooter::openPresencePicker() {
  QorModal::Options options;
  options.kind = QorModal::Kind::popover;
  options.minWidth = 180;
  options.maxWidth = 220;
  // Measured from the footer's top left corner, not from the presence line that was tapped: a
  // footer at y = 740 puts the anchor at 600.
  options.anchor = QRect(windowPos(this, QPoint(0, 0)) - QPoint(0, 140), QSize(1, 1));
  QorModal::open(
      this,
      [](QorModal& modal) -> QWidget* {
        auto* menu = new QWidget;
        menu->setObjectName(QStringLiteral("shell-presence-picker"));
        moveFocusWithArrows(menu);
        auto* col = new QVBoxLayout(menu);
        col->setContentsMargins(0, 4, 0, 4);
        col->setSpacing(0);
        // Read once per opening. The bold label and the "current" property do not follow a later
        // change, but each choice closes the picker and the next opening reads the value again.
        const UserPresence current = UserStatusService::instance().presence().value();
        QPointer<QorModal> m(&modal);
        for (UserPresence p : {UserPresence::online, UserPresence::away, UserPresence::busy, UserPresence::offline}) {
          auto* face = new PresenceFace(p, false, p == current);
          face->setFixedHeight(48);
          auto* row = new TapTarget(
              face,
              [m, p] {
                if (m) m->close();
                // Nothing here updates the footer: its presence line repaints when the service's
                // presence notifier reports a change.
                startDetached(UserStatusService::instance().persistStatus(p));
              },
              {}, presenceLabel(p));
          row->setObjectName(QStringLiteral("presence-option-") + presenceLabel(p).toLower());
          row->setProperty("current", p == current);
          row->setFillsChild(true);
          col->addWidget(row);
        }
        return menu;
      },
      options);
}

}  // namespace qor
