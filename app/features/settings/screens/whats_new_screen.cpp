/*
 * Builds a page once, in its constructor: a heading, then either a list of release notes or a
 * centred line saying there are none. The running release passes through whatsNewVersion, and the
 * result is the upper limit given to notesUpTo. Nothing is refreshed later, so the page keeps the
 * notes it was built with.
 */
#include "app/features/settings/screens/whats_new_screen.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/update/release_notes.h"
#include "app/core/update/version.h"
#include "app/core/update/views/whats_new_sheet.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

QString whatsNewVersion(const QString& running) {
  return sameRelease(running, running) ? running : QStringLiteral("999.0.0");
}

WhatsNewScreen::WhatsNewScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("whats-new-screen"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s16, 0, QorSpace::s32);
  column->setSpacing(QorSpace::s16);
  column->addWidget(qorPlainLabel(QStringLiteral("What's new"), QorType::headingStyle(QorColors::textPrimary()),
                                  QStringLiteral("whats-new-title")));
  const QList<ReleaseNote> notes = notesUpTo(whatsNewVersion(runningRelease()));
  if (notes.isEmpty()) {
    QLabel* empty = qorFlowLabel(QStringLiteral("No update notes in this build yet."),
                                 QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("whats-new-empty"));
    empty->setAlignment(Qt::AlignCenter);
    // The stretches of 1 and 2 leave a third of the spare height above the text and two thirds
    // below.
    column->addStretch(1);
    column->addWidget(empty);
    column->addStretch(2);
  } else {
    auto* list = new ReleaseNotesList(notes);
    list->setObjectName(QStringLiteral("whats-new-list"));
    column->addWidget(list);
    column->addStretch(1);
  }
  fillWithScrollingPage(this, body);
}

}  // namespace qor
