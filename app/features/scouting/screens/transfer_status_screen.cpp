#include "app/features/scouting/screens/transfer_status_screen.h"

#include "app/core/economy/current_user_id.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/scouting/services/scouting_service.h"
#include "app/features/scouting/widgets/transfer_status_editor.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

TransferStatusScreen::TransferStatusScreen(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("transfer-status-screen"));
  auto* title = qorPlainLabel(QStringLiteral("Transfer status"), QorType::headingStyle(QorColors::textPrimary()),
                              QStringLiteral("transfer-status-title"));
  title->setWordWrap(false);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("transfer-status-scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The bar is transparent: the title sits on the page's own ground.
  Column{gap(0), Row{padding(QorSpace::s16, QorSpace::s12), grow(title)}, grow(scroll_)}.into(this);
  connect(&CurrentUserId::instance(), &Notifier::changed, this, [this] { follow(); });
  follow();
}

void TransferStatusScreen::follow() {
  using namespace ui;
  const std::optional<QString> user = currentUserIdProvider();
  if (built_ && user == shownFor_) return;
  built_ = true;
  shownFor_ = user;
  QWidget* content = nullptr;
  if (!user) {
    QLabel* note = qorPlainLabel(QStringLiteral("Sign in to set your transfer status."),
                                 QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("transfer-status-signed-out"));
    note->setAlignment(Qt::AlignCenter);
    content = Column{padding(QorSpace::s24), Stretch{}, note, Stretch{}}.widget();
    editor_ = nullptr;
  } else {
    auto* editor = new TransferStatusEditor(*user, scoutingServiceProvider());
    editor_ = editor;
    content = editor;
  }
  auto* page = new QorPage(content, 1200, true);
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  scroll_->setWidget(page);
}

}  // namespace qor
