/*
 * Provides a report button and a "More" menu that offers reporting and, for another rider's item,
 * blocking. Reports lead to a route, opened through the app's router unless a navigator has been
 * set in its place. Blocking runs as a detached coroutine that shows the confirmation, waits for
 * the write and then tells the user. Both buttons draw themselves through the same glyph painter.
 */
#include "app/core/moderation/report_block_menu.h"

#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_menu_entry.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidgetAction>

namespace qor {

namespace {

// A function-local static, empty at first and shared by every button, so a navigator set for one
// test stays until it is replaced.
std::function<void(const QString&)>& navigatorHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

// Takes the location by value because the task runs detached and may outlive the caller's text.
QCoro::Task<> pushRoute(QString location) {
  co_await appRouter().push(location);
}

// A glyph tool button with its glyph in the secondary text colour of the
// active palette (set on the style option, not on the widget).
void paintGlyphButton(QToolButton& button, const QStyleOptionToolButton& base) {
  QStyleOptionToolButton option = base;
  option.palette.setColor(QPalette::ButtonText, QorColors::textSecondary());
  QStylePainter painter(&button);
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace

void openReportRoute(const QString& location) {
  if (navigatorHook()) {
    navigatorHook()(location);
    return;
  }
  startDetached(pushRoute(location));
}

// An empty function brings back the app's router.
void setReportNavigatorForTesting(std::function<void(const QString&)> navigator) {
  navigatorHook() = std::move(navigator);
}

ReportButton::ReportButton(ReportKind kind, QString itemId, std::optional<QString> name, int iconSize, QWidget* parent)
    : QToolButton(parent), kind_(kind), itemId_(std::move(itemId)), name_(std::move(name)) {
  setObjectName(QStringLiteral("report-") + reportKeyWord(kind));
  setToolTip(reportTooltip(kind));
  setAutoRaise(true);
  setMinimumSize(44, 44);
  // The text is the name the icon font turns into a glyph. It is set only together with that font,
  // or the button would show the plain word.
  if (const auto font = materialIconFont(iconSize, true)) {
    setFont(*font);
    setText(QStringLiteral("flag"));
  }
  // The route is built at the click from the values stored in the button.
  connect(this, &QToolButton::clicked, this, [this] { openReportRoute(reportRoute(itemId_, kind_, name_)); });
}

ReportBlockMenu::ReportBlockMenu(Options options, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)), menu_(new QorSurfaceMenu(this)) {
  setObjectName(QStringLiteral("report-menu-trigger"));
  setToolTip(QStringLiteral("More"));
  setAutoRaise(true);
  setMinimumSize(44, 44);
  setPopupMode(QToolButton::InstantPopup);
  if (const auto font = materialIconFont(20)) {
    setFont(*font);
    setText(QStringLiteral("more_vert"));
  }

  menu_->setObjectName(QStringLiteral("report-menu-") + reportKeyWord(options_.kind));
  menu_->setMinimumWidth(180);
  const QString label = options_.reportLabel.value_or(QStringLiteral("Report"));
  auto* reportAction =
      addQorMenuEntry(menu_, QStringLiteral("report-menu-report"), label, &QorColors::textPrimary,
                      QStringLiteral("flag"));
  connect(reportAction, &QAction::triggered, this, [this] {
    menu_->close();
    report();
  });
  // Decided once, when the menu is built; a later change of viewer does not add or remove the
  // entry.
  if (offersBlock()) {
    auto* blockAction =
        addQorMenuEntry(menu_, QStringLiteral("report-menu-block"),
                        QStringLiteral("Block ") + blockDisplayName(options_.blockName), &QorColors::error,
                        QStringLiteral("block"));
    connect(blockAction, &QAction::triggered, this, [this] {
      // The menu is closed first so that it is not left open behind the dialog.
      menu_->close();
      block();
    });
  }
  setMenu(menu_);
}

void ReportButton::paintEvent(QPaintEvent*) {
  QStyleOptionToolButton option;
  initStyleOption(&option);
  paintGlyphButton(*this, option);
}

void ReportBlockMenu::paintEvent(QPaintEvent*) {
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.features &= ~QStyleOptionToolButton::HasMenu;  // the dots are the menu's mark; no arrow beside them
  paintGlyphButton(*this, option);
}

// An item without an owner has nobody to block, and viewers are not offered a block on themselves.
bool ReportBlockMenu::offersBlock() const {
  if (!options_.ownerId || options_.ownerId->isEmpty()) return false;
  // With no viewer id the two differ, so the entry is shown; confirmAndBlockRider then returns
  // false without asking.
  return moderationViewerId() != options_.ownerId;
}

void ReportBlockMenu::report() {
  openReportRoute(reportRoute(options_.itemId, options_.kind, options_.reportName));
}

// The block entry exists only when offersBlock found an owner, which is why ownerId is read here
// without a check.
void ReportBlockMenu::block() {
  startDetached(runBlock(QPointer<ReportBlockMenu>(this), this, options_.blockName, *options_.ownerId));
}

// Works from its parameters alone and not from members, since the menu button may be destroyed
// while the dialog is open.
QCoro::Task<> ReportBlockMenu::runBlock(QPointer<ReportBlockMenu> self, QWidget* context, std::optional<QString> name,
                                        QString ownerId) {
  const bool blocked = co_await confirmAndBlockRider(context, name, ownerId);
  // `self` is tested after the wait: the block may be written while the button is gone, and then
  // no message is shown.
  if (!blocked || !self) co_return;
  QString shown = blockDisplayName(name);
  // Raises the first letter for the start of the sentence: "this rider" gives "This rider is
  // blocked." The index is valid because blockDisplayName never returns an empty text.
  shown[0] = shown[0].toUpper();
  showSnackBar(self, shown + QStringLiteral(" is blocked."));
}

}  // namespace qor
