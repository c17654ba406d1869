#include "app/core/invites/views/invite_dialogs.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

struct Ask {
  QString key;
  QString title;
  QString text;
  QString confirm;
  QString keyPrefix;
};

QorModal::Builder askDialog(Ask ask) {
  return [ask](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(ask.key);
    // Team names are outside text: plain, never rich.
    auto* heading = qorPlainLabel(ask.title, QorType::headingStyle(QorColors::textPrimary()),
                                  ask.keyPrefix + QStringLiteral("-title"));
    auto* body = qorPlainLabel(ask.text, QorType::bodyStyle(QorColors::textSecondary()),
                               ask.keyPrefix + QStringLiteral("-text"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(ask.keyPrefix + QStringLiteral("-cancel"));
    qorSetButtonKind(cancel, QorButtonKind::text);
    auto* confirm = new QPushButton(ask.confirm);
    confirm->setObjectName(ask.keyPrefix + QStringLiteral("-confirm"));
    qorSetButtonKind(confirm, QorButtonKind::filled);
    for (QPushButton* b : {cancel, confirm}) b->setMinimumHeight(QorSize::tapTarget);
    QPointer<QorModal> owner(&modal);
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(false));
    });
    QObject::connect(confirm, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(true));
    });
    Column{padding(QorSpace::s24), gap(QorSpace::s12), heading, body, Row{gap(QorSpace::s8), Stretch{}, cancel, confirm}}
        .into(panel);
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(480);
    return panel;
  };
}

QCoro::Task<bool> askYes(QWidget* context, Ask ask) {
  const std::optional<bool> yes = co_await showQorDialog<bool>(context, askDialog(std::move(ask)));
  co_return yes.value_or(false);
}

}  // namespace

QCoro::Task<bool> confirmNoThanks(QWidget* context, QString teamName) {
  const QString name = teamName.isEmpty() ? QStringLiteral("this team") : teamName;
  return askYes(context, Ask{QStringLiteral("invite-no-dialog"), QStringLiteral("Say no to ") + name + u'?',
                             name + QStringLiteral("'s invite link and code will stop working for you, so you won't "
                                                   "be able to join with them. Their staff can still ask you again "
                                                   "by name."),
                             QStringLiteral("No thanks"), QStringLiteral("invite-no")});
}

QCoro::Task<bool> confirmDeclineSignOn(QWidget* context, QString teamName) {
  return askYes(context,
                Ask{QStringLiteral("sign-on-decline-dialog"),
                    QStringLiteral("Decline the request from ") + teamName + u'?',
                    teamName + QStringLiteral(" is told you said no. Their staff can still ask you again later."),
                    QStringLiteral("Decline"), QStringLiteral("sign-on-decline")});
}

}  // namespace qor
