#include "app/core/zwift/views/zwift_id_required_body.h"

#include "app/core/errors/zwift_claim_disputed.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/getting_in_texts.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/zwift/views/zwift_id_prompt_dialog.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_id_dialog.h"
#include "app/core/zwift/zwift_id_required_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

bool isDisputed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZwiftClaimDisputed&) {
    return true;
  } catch (...) {
  }
  return false;
}

QPushButton* button(const QString& text, const QString& key, QorButtonKind kind) {
  auto* b = new QPushButton(text);
  b->setObjectName(key);
  qorSetButtonKind(b, kind);
  b->setMinimumHeight(QorSize::tapTarget);
  return b;
}

// The registered consent dialog where there is one, else the plain dialog.
QCoro::Task<std::optional<qint64>> askForZwiftId(QWidget* context) {
  if (const ZwiftIdDialog dialog = zwiftIdDialog()) {
    QCoro::Task<std::optional<qint64>> asked = dialog(context);
    co_return co_await std::move(asked);
  }
  ZwiftIdDialogOptions options;
  const std::optional<ZwiftIdChoice> choice = co_await showZwiftIdDialog(context, std::move(options));
  co_return choice ? choice->zwiftId : std::nullopt;
}

}  // namespace

QCoro::Task<> setMyZwiftId(qint64 zwiftId) {
  co_await claimMyZwiftIdOrThrow(zwiftId);
}

QString ZwiftIdRequiredBody::titleFor(const ZwiftIdRefusal& refusal) {
  return refusal.riderName ? QStringLiteral("No Zwift ID yet") : QStringLiteral("Add your Zwift ID first");
}

QString ZwiftIdRequiredBody::reasonFor(const ZwiftIdRefusal& refusal) {
  if (!refusal.riderName)
    return QStringLiteral(
        "Qorvane Dizuro matches race results to riders by their Zwift ID, so you can join a team, renew a contract or "
        "enter a race once yours is linked. It takes a minute, and you only do it once.");
  const QString& name = *refusal.riderName;
  return name + QStringLiteral(" has no Zwift ID yet. Qorvane Dizuro matches race results to riders by their Zwift ID, so ") +
         name + QStringLiteral(" needs to add it first (Settings → Zwift Athlete ID). Ask them to, then try again.");
}

ZwiftIdRequiredBody::ZwiftIdRequiredBody(ZwiftIdRefusal refusal, QString retryLabel, Claim claim, Close close,
                                         AskZwiftId ask, QWidget* parent)
    : QWidget(parent),
      refusal_(std::move(refusal)),
      claim_(std::move(claim)),
      close_(std::move(close)),
      ask_(ask ? std::move(ask) : AskZwiftId(&askForZwiftId)) {
  using namespace ui;
  setObjectName(QStringLiteral("zwift-id-required"));
  auto* why = qorPlainLabel({}, QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("zwift-id-required-why"));
  why->setText(reasonFor(refusal_));
  errorLabel_ = qorPlainLabel({}, QorType::bodyStyle(QorColors::error()), QStringLiteral("zwift-id-required-error"));
  errorLabel_->hide();
  linkedLabel_ = qorPlainLabel({}, QorType::bodyStyle(QorColors::success(), 600),
                               QStringLiteral("zwift-id-required-linked"));
  linkedLabel_->setText(QStringLiteral("Zwift ID linked."));
  linkedLabel_->hide();
  QPointer<ZwiftIdRequiredBody> self(this);
  auto* buttons = new QWidget;
  if (refusal_.riderName) {
    auto* ok = button(QStringLiteral("OK"), QStringLiteral("zwift-id-required-ok"), QorButtonKind::filled);
    connect(ok, &QPushButton::clicked, this, [self] {
      if (self && self->close_) self->close_(false);
    });
    Row{gap(QorSpace::s8), Stretch{}, ok}.into(buttons);
  } else {
    later_ = button(QStringLiteral("Later"), QStringLiteral("zwift-id-required-later"), QorButtonKind::text);
    link_ = button(QStringLiteral("Link Zwift ID"), QStringLiteral("zwift-id-required-link"), QorButtonKind::filled);
    retry_ = button(retryLabel, QStringLiteral("zwift-id-required-retry"), QorButtonKind::filled);
    retry_->hide();
    connect(later_, &QPushButton::clicked, this, [self] {
      if (self && !self->busy_ && self->close_) self->close_(false);
    });
    connect(link_, &QPushButton::clicked, this, [self] {
      if (self && !self->busy_ && !self->linked_) startDetached(self->link());
    });
    connect(retry_, &QPushButton::clicked, this, [self] {
      if (self && self->linked_ && self->close_) self->close_(true);
    });
    Row{gap(QorSpace::s8), Stretch{}, later_, link_, retry_}.into(buttons);
  }
  Column{padding(QorSpace::s16), gap(QorSpace::s12), why, errorLabel_, linkedLabel_, buttons}.into(this);
}

QCoro::Task<> ZwiftIdRequiredBody::link() {
  QPointer<ZwiftIdRequiredBody> self(this);
  QCoro::Task<std::optional<qint64>> asked = ask_(this);
  const std::optional<qint64> chosen = co_await std::move(asked);
  if (!self || !chosen || busy_ || linked_) co_return;
  // From here until the answer the sheet stays: the claim's outcome is always shown.
  WriteInFlight write(this, &busy_, {later_, link_});
  error_.reset();
  dispute_ = false;
  refresh();
  const Settled<void> claimed = co_await settle(claim_(*chosen));
  if (!self) co_return;
  if (!claimed.failure) {
    linked_ = true;
  } else {
    error_ = zwiftIdErrorMessage(claimed.failure);
    dispute_ = isDisputed(claimed.failure);
  }
  write.end();
  refresh();
}

void ZwiftIdRequiredBody::refresh() {
  if (!link_) return;
  errorLabel_->setVisible(error_.has_value());
  if (error_) {
    errorLabel_->setText(*error_);
    QorType::bodyStyle(dispute_ ? QorColors::textSecondary() : QorColors::error()).applyTo(errorLabel_);
  }
  linkedLabel_->setVisible(linked_);
  link_->setText(busy_ ? QStringLiteral("Linking…") : QStringLiteral("Link Zwift ID"));
  link_->setVisible(!linked_);
  retry_->setVisible(linked_);
  if (!busy_) {
    later_->setEnabled(true);
    link_->setEnabled(true);
  }
}

QCoro::Task<bool> showZwiftIdRequiredSheetView(QWidget* view, ZwiftIdRefusal refusal, QString retryLabel) {
  if (!view) co_return false;
  AdaptiveSheetOptions options;
  options.title = ZwiftIdRequiredBody::titleFor(refusal);
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      view,
      [refusal, retryLabel](AdaptiveSheet* s) -> QWidget* {
        QPointer<AdaptiveSheet> owner(s);
        return new ZwiftIdRequiredBody(refusal, retryLabel, &setMyZwiftId, [owner](bool retry) {
          if (owner) owner->close(QVariant(retry));
        });
      },
      options);
  if (!sheet) co_return false;
  QCoro::Task<std::optional<QVariant>> closed = sheet->result();
  const std::optional<QVariant> answer = co_await std::move(closed);
  co_return answer && answer->toBool();
}

void installZwiftIdRequiredSheet() {
  zwiftIdRequiredSheet() = [](QWidget* view, ZwiftIdRefusal refusal, QString retryLabel) {
    return showZwiftIdRequiredSheetView(view, std::move(refusal), std::move(retryLabel));
  };
}

}  // namespace qor
