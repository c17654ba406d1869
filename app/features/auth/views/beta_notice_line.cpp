/*
 * Puts a caption above a text button and builds the dialog that the button opens. The caption, the
 * dialog's title and its body come from plainLabel, which takes the style as a function instead of
 * a finished value. openExplanation is public, so other code can open the dialog without a click.
 * It starts the dialog, looks up the window's topmost layer and moves the focus to the OK button
 * there.
 */
#include "app/features/auth/views/beta_notice_line.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

// The label is made without a parent, so the caller has to place it in a layout.
QLabel* plainLabel(const QString& text, authkit::StyleFn style, Qt::Alignment alignment) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(alignment);
  authkit::keepStyled(label, std::move(style));
  return label;
}

}  // namespace

BetaNoticeLine::BetaNoticeLine(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("auth-beta-notice"));
  auto* line = plainLabel(
      QStringLiteral("Free during beta · it will become a paid service later, announced in advance"),
      [] { return QorType::captionStyle(QorColors::textMuted(), 400); }, Qt::AlignHCenter);
  more_ = new QPushButton(QStringLiteral("What does this mean?"));
  more_->setObjectName(QStringLiteral("auth-beta-more"));
  qorSetButtonKind(more_, QorButtonKind::text);
  connect(more_, &QPushButton::clicked, this, [this] { openExplanation(); });
  using namespace ui;
  Column{gap(2), line, align(more_, Qt::AlignHCenter)}.into(this);
}

QorModal* BetaNoticeLine::openExplanation() {
  // In the window, over the page, like every other dialog of the app.
  QorModal::Builder builder = [](QorModal& modal) -> QWidget* {
    auto* title = plainLabel(
        QStringLiteral("Free during beta"), [] { return QorType::headingStyle(); }, Qt::AlignLeft);
    title->setObjectName(QStringLiteral("auth-beta-title"));
    auto* body = plainLabel(
        QStringLiteral("Qorvane Dizuro is in beta and free to use. It will become a paid service "
                       "later. You will be told at least 30 days before anything costs money, and "
                       "nothing is ever charged without you choosing it."),
        [] { return QorType::bodyStyle(QorColors::textSecondary()); }, Qt::AlignLeft);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("auth-beta-ok"));
    qorSetButtonKind(ok, QorButtonKind::filled);
    // The modal is the connection's context, so the handler goes away with it; the guarded pointer
    // turns null if the modal is destroyed first.
    QPointer<QorModal> guard(&modal);
    QObject::connect(ok, &QPushButton::clicked, &modal, [guard] {
      if (guard) guard->close();
    });
    using namespace ui;
    QWidget* box = Column{padding(24), gap(16), title, body, Row{Stretch{}, ok}}.widget();
    box->setObjectName(QStringLiteral("auth-beta-dialog"));
    box->setMinimumWidth(360);
    return box;
  };
  // The task is not awaited, so the dialog must already be up when topmost looks for it on the
  // next line.
  startDetached(showQorDialog(this, std::move(builder)));
  QorModal* dialog = QorModal::topmost(window());
  // Without a layer there is nothing to focus and the caller gets null.
  if (dialog)
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("auth-beta-ok"))) ok->setFocus();
  return dialog;
}

}  // namespace qor
