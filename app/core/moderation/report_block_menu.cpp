#include "app/core/moderation/report_block_menu.h"

#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/moderation/block_rider_dialog.h"
#include "app/core/widgets/material_icon.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidgetAction>

namespace qor {

namespace {

std::function<void(const QString&)>& navigatorHook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

QCoro::Task<> pushRoute(QString location) {
  co_await appRouter().push(location);
}

QLabel* iconLabel(const QString& name, int size, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(parent);
  if (const auto font = materialIconFont(size, true)) {
    label->setFont(*font);
    label->setText(name);
  }
  label->setFixedSize(size + 4, size + 4);
  label->setAlignment(Qt::AlignCenter);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
  return label;
}

// One 48-high entry of the menu: an icon and a label; a click triggers the action.
class MenuEntry : public QWidget {
 public:
  MenuEntry(const QString& key, const QString& icon, const QString& text, const QColor& color, QWidgetAction* action,
            QWidget* parent)
      : QWidget(parent), action_(action) {
    setObjectName(key);
    setFixedHeight(48);
    setMinimumWidth(180);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    row->addWidget(iconLabel(icon, 18, color, this));
    auto* label = new QLabel(this);
    label->setObjectName(key + QStringLiteral("-label"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(QorType::font(14));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    row->addWidget(label, 1);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_->trigger();
  }

 private:
  QWidgetAction* action_;
};

QWidgetAction* addEntry(QMenu* menu, const QString& key, const QString& icon, const QString& text,
                        const QColor& color) {
  auto* action = new QWidgetAction(menu);
  action->setObjectName(key);
  action->setText(text);
  action->setDefaultWidget(new MenuEntry(key, icon, text, color, action, menu));
  menu->addAction(action);
  return action;
}

}  // namespace

void openReportRoute(const QString& location) {
  if (navigatorHook()) {
    navigatorHook()(location);
    return;
  }
  startDetached(pushRoute(location));
}

void setReportNavigatorForTesting(std::function<void(const QString&)> navigator) {
  navigatorHook() = std::move(navigator);
}

ReportButton::ReportButton(ReportKind kind, QString itemId, std::optional<QString> name, int iconSize, QWidget* parent)
    : QToolButton(parent), kind_(kind), itemId_(std::move(itemId)), name_(std::move(name)) {
  setObjectName(QStringLiteral("report-") + reportKeyWord(kind));
  setToolTip(reportTooltip(kind));
  setAutoRaise(true);
  setMinimumSize(44, 44);
  if (const auto font = materialIconFont(iconSize, true)) {
    setFont(*font);
    setText(QStringLiteral("flag"));
  }
  QPalette pal = palette();
  pal.setColor(QPalette::ButtonText, QorColors::textSecondary());
  setPalette(pal);
  connect(this, &QToolButton::clicked, this, [this] { openReportRoute(reportRoute(itemId_, kind_, name_)); });
}

ReportBlockMenu::ReportBlockMenu(Options options, QWidget* parent)
    : QToolButton(parent), options_(std::move(options)), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("report-menu-trigger"));
  setToolTip(QStringLiteral("More"));
  setAutoRaise(true);
  setMinimumSize(44, 44);
  setPopupMode(QToolButton::InstantPopup);
  if (const auto font = materialIconFont(20)) {
    setFont(*font);
    setText(QStringLiteral("more_vert"));
  }
  QPalette pal = palette();
  pal.setColor(QPalette::ButtonText, QorColors::textSecondary());
  setPalette(pal);

  menu_->setObjectName(QStringLiteral("report-menu-") + reportKeyWord(options_.kind));
  menu_->setMinimumWidth(180);
  QPalette menuPalette = menu_->palette();
  menuPalette.setColor(QPalette::Window, QorColors::surface());
  menuPalette.setColor(QPalette::Base, QorColors::surface());
  menuPalette.setColor(QPalette::WindowText, QorColors::textPrimary());
  menu_->setPalette(menuPalette);
  const QString label = options_.reportLabel.value_or(QStringLiteral("Report"));
  auto* reportAction =
      addEntry(menu_, QStringLiteral("report-menu-report"), QStringLiteral("flag"), label, QorColors::textPrimary());
  connect(reportAction, &QAction::triggered, this, [this] {
    menu_->close();
    report();
  });
  if (offersBlock()) {
    auto* blockAction = addEntry(menu_, QStringLiteral("report-menu-block"), QStringLiteral("block"),
                                 QStringLiteral("Block ") + blockDisplayName(options_.blockName), QorColors::error());
    connect(blockAction, &QAction::triggered, this, [this] {
      menu_->close();
      block();
    });
  }
  setMenu(menu_);
}

bool ReportBlockMenu::offersBlock() const {
  if (!options_.ownerId || options_.ownerId->isEmpty()) return false;
  return moderationViewerId() != options_.ownerId;
}

void ReportBlockMenu::report() {
  openReportRoute(reportRoute(options_.itemId, options_.kind, options_.reportName));
}

void ReportBlockMenu::block() {
  startDetached(runBlock(QPointer<ReportBlockMenu>(this), this, options_.blockName, *options_.ownerId));
}

QCoro::Task<> ReportBlockMenu::runBlock(QPointer<ReportBlockMenu> self, QWidget* context, std::optional<QString> name,
                                        QString ownerId) {
  const bool blocked = co_await confirmAndBlockRider(context, name, ownerId);
  if (!blocked || !self) co_return;
  QString shown = blockDisplayName(name);
  shown[0] = shown[0].toUpper();
  showSnackBar(self, shown + QStringLiteral(" is blocked."));
}

}  // namespace qor
