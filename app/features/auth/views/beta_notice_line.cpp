#include "app/features/auth/views/beta_notice_line.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/features/auth/views/auth_form_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace qor {

namespace {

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

QDialog* BetaNoticeLine::openExplanation() {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("auth-beta-dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Free during beta"));
  auto* title = plainLabel(
      QStringLiteral("Free during beta"), [] { return QorType::headingStyle(); }, Qt::AlignLeft);
  auto* body = plainLabel(
      QStringLiteral("Qorvane Dizuro is in beta and free to use. It will become a paid service "
                     "later. You will be told at least 30 days before anything costs money, and "
                     "nothing is ever charged without you choosing it."),
      [] { return QorType::bodyStyle(QorColors::textSecondary()); }, Qt::AlignLeft);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("auth-beta-ok"));
  qorSetButtonKind(ok, QorButtonKind::filled);
  connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  using namespace ui;
  Column{padding(24), gap(16), title, body, Row{Stretch{}, ok}}.into(dialog);
  dialog->setMinimumWidth(360);
  dialog->open();
  ok->setFocus();
  return dialog;
}

}  // namespace qor
