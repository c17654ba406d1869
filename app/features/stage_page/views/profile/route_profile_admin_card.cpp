#include "app/features/stage_page/views/profile/route_profile_admin_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace qor {

namespace {

QLabel* textLabel(const QString& text, int size, QColor color, const QString& key = {}, int weight = 400) {
  QorTextStyle style = QorType::captionStyle(color, weight);
  style.font.setPixelSize(size);
  style.lineHeight = 1.4;
  return qorPlainLabel(text, style, key);
}

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

}  // namespace

RouteProfileAdminCard::RouteProfileAdminCard(RouteFacts facts, RouteProfileAdminApi& api,
                                             std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), facts_(std::move(facts)), api_(api), onSaved_(std::move(onSaved)) {
  setObjectName(QStringLiteral("route-profile-admin"));
  auto* title = textLabel(QStringLiteral("ROUTE PROFILE · ADMIN"), 12, QorColors::textMuted(), {}, 700);
  body_ = new QWidget;
  using namespace ui;
  Column{padding(QorSpace::s16), gap(QorSpace::s8), title, body_}.into(this);
  rebuild();
}

void RouteProfileAdminCard::rebuild() {
  using namespace ui;
  if (QLayout* old = body_->layout()) {
    while (QLayoutItem* item = old->takeAt(0)) {
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
    delete old;
  }
  const QString description =
      facts_.hasRecordedProfile()
          ? facts_.name + QStringLiteral(" has a recorded ride. Upload another to replace it.")
          : facts_.name + QStringLiteral(" shows an approximate profile. Upload a recorded ride: the JSON from "
                                         "tool/import_route_profile.py (a Zwift .fit or an Intervals.icu activity), "
                                         "or an Intervals.icu streams export.");
  auto* upload = new QPushButton(QStringLiteral("Upload recorded ride"));
  upload->setObjectName(QStringLiteral("route-profile-upload"));
  qorSetButtonKind(upload, QorButtonKind::outlined);
  upload->setEnabled(!busy_);
  connect(upload, &QPushButton::clicked, this,
          [this] { startDetached(RouteProfileAdminCard::upload(QPointer<RouteProfileAdminCard>(this))); });
  QPushButton* clearButton = nullptr;
  if (facts_.hasRecordedProfile()) {
    clearButton = new QPushButton(QStringLiteral("Clear"));
    clearButton->setObjectName(QStringLiteral("route-profile-clear"));
    qorSetButtonKind(clearButton, QorButtonKind::text);
    clearButton->setEnabled(!busy_);
    connect(clearButton, &QPushButton::clicked, this,
            [this] { startDetached(RouteProfileAdminCard::clear(QPointer<RouteProfileAdminCard>(this))); });
  }
  QLabel* message = nullptr;
  if (message_)
    message = textLabel(*message_, 12, error_ ? QorColors::error() : QorColors::success(),
                        QStringLiteral("route-profile-message"));
  Column{gap(QorSpace::s8), textLabel(description, 12, QorColors::textSecondary()),
         Wrap{gap(8, 8), upload, when(clearButton != nullptr, clearButton)}, when(message != nullptr, message)}
      .into(body_);
}

void RouteProfileAdminCard::say(const QString& text, bool error) {
  message_ = text;
  error_ = error;
  rebuild();
}

QCoro::Task<bool> RouteProfileAdminCard::confirm(QPointer<RouteProfileAdminCard> self, QString title, QString body,
                                                 QString label) {
  ConfirmDialogTexts texts{.dialogKey = QStringLiteral("route-profile-dialog"),
                           .heading = title,
                           .text = body,
                           .yes = label,
                           .yesKey = QStringLiteral("route-profile-confirm"),
                           .noKey = QStringLiteral("route-profile-cancel")};
  ConfirmDialogOptions options;
  co_return co_await confirmInDialog(self, std::move(texts), std::move(options));
}

QCoro::Task<> RouteProfileAdminCard::upload(QPointer<RouteProfileAdminCard> self) {
  if (!self) co_return;
  const RouteFacts facts = self->facts_;
  RouteProfileAdminApi& api = self->api_;
  std::optional<RouteProfileUpload> parsed;
  QString refusal;
  try {
    const std::optional<QJsonValue> json = co_await api.pickJson();
    if (json) parsed = parseRouteProfileUpload(*json, facts);
  } catch (const ProfileFormatError& e) {
    refusal = e.message();
  }
  if (!self) co_return;
  if (!refusal.isEmpty()) {
    self->say(refusal, true);
    Q_EMIT self->settled();
    co_return;
  }
  if (!parsed) co_return;
  const QString title = QStringLiteral("Store this ride for ") + facts.name + u'?';
  const QString body = QString::number(parsed->size()) + QStringLiteral(" points over ") +
                       oneDecimal(parsed->lastKm()) + QStringLiteral(" km, ") +
                       QString::number(std::llround(parsed->lowestM())) + QStringLiteral("–") +
                       QString::number(std::llround(parsed->highestM())) + QStringLiteral(" m. Every stage on ") +
                       facts.name + QStringLiteral(" will show it as its recorded profile.");
  const bool sure = co_await confirm(self, title, body, QStringLiteral("Store profile"));
  if (!self || !sure) co_return;
  co_await run(self, parsed, QStringLiteral("Stored: ") + facts.name + QStringLiteral(" now shows the recorded ride."));
}

QCoro::Task<> RouteProfileAdminCard::clear(QPointer<RouteProfileAdminCard> self) {
  if (!self) co_return;
  const RouteFacts facts = self->facts_;
  const bool sure = co_await confirm(self, QStringLiteral("Clear the recorded profile?"),
                                     facts.name + QStringLiteral(" goes back to the approximate profile on every stage."),
                                     QStringLiteral("Clear profile"));
  if (!self || !sure) co_return;
  co_await run(self, std::nullopt, QStringLiteral("Cleared: ") + facts.name + QStringLiteral(" is approximate again."));
}

QCoro::Task<> RouteProfileAdminCard::run(QPointer<RouteProfileAdminCard> self,
                                         std::optional<RouteProfileUpload> upload, QString success) {
  self->busy_ = true;
  self->rebuild();
  RouteProfileAdminApi& api = self->api_;
  const qint64 routeId = self->facts_.id;
  const std::exception_ptr failure = (co_await settle(api.save(routeId, std::move(upload)))).failure;
  if (!self) co_return;
  self->busy_ = false;
  if (failure) {
    self->say(QStringLiteral("The profile was not saved. ") + friendlyErrorText(failure), true);
  } else {
    self->say(success);
    if (self->onSaved_) self->onSaved_();
  }
  if (self) Q_EMIT self->settled();
}

}  // namespace qor
