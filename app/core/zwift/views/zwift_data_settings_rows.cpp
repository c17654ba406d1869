#include "app/core/zwift/views/zwift_data_settings_rows.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_switch.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qor {

namespace {

// A row: the title, one to three lines under it, a control at its end.
QWidget* settingsRow(const QString& key, const QString& title, const QStringList& lines, QWidget* control) {
  using namespace ui;
  auto* row = new QWidget;
  row->setObjectName(key);
  auto* text = new QWidget;
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s2);
  column->addWidget(qorFlowLabel(title, QorType::bodyStyle(QorColors::textPrimary())));
  for (qsizetype i = 0; i < lines.size(); ++i)
    column->addWidget(qorFlowLabel(lines[i], QorType::captionStyle(QorColors::textSecondary()),
                                   key + QStringLiteral("-line-") + QString::number(i + 1)));
  Row{gap(QorSpace::s12), grow(text), when(control != nullptr, align(control, Qt::AlignVCenter))}.into(row);
  return row;
}

QorSwitch* settingsSwitch(const QString& key, bool on, bool enabled) {
  auto* toggle = new QorSwitch;
  toggle->setObjectName(key);
  toggle->setCheckable(true);
  toggle->setChecked(on);
  toggle->setEnabled(enabled);
  return toggle;
}

ConfirmDialogTexts withdrawTexts() {
  return {.dialogKey = QStringLiteral("zwift-withdraw-dialog"),
          .heading = QStringLiteral("Remove your Zwift data from Qorvane Dizuro and stop reading it?"),
          .headingKey = QStringLiteral("zwift-withdraw-title"),
          .text = QStringLiteral("Your category, rating and any power numbers Qorvane Dizuro read are deleted now, and "
                                 "nothing is read again until you switch it back on."),
          .yes = QStringLiteral("Remove"),
          .yesKey = QStringLiteral("zwift-withdraw-confirm"),
          .no = QStringLiteral("Keep it"),
          .noKey = QStringLiteral("zwift-withdraw-keep")};
}

}  // namespace

ZwiftDataSettingsRows::ZwiftDataSettingsRows(int revision, QWidget* parent) : QWidget(parent), revision_(revision) {
  setObjectName(QStringLiteral("zwift-data-rows"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  reload();
}

void ZwiftDataSettingsRows::setRevision(int revision) {
  if (revision == revision_) return;
  revision_ = revision;
  reload();
}

void ZwiftDataSettingsRows::reload() {
  startDetached(readPage(QPointer<ZwiftDataSettingsRows>(this), tickets_.take()));
}

QCoro::Task<> ZwiftDataSettingsRows::readPage(QPointer<ZwiftDataSettingsRows> self, LoadTicket ticket) {
  Settled<MyZwiftData> read = co_await settle(ZwiftDataService::instance().myData());
  if (!self || !ticket.isNewest()) co_return;
  if (read.failure) {
    log(u"ZwiftData", QStringLiteral("own Zwift data failed: ") + errorText(read.failure));
    self->failure_ = read.failure;
  } else {
    self->page_ = std::move(read.value);
    self->failure_ = nullptr;
  }
  self->rebuild();
}

QCoro::Task<> ZwiftDataSettingsRows::perform(Action action) {
  if (action.refresh) {
    co_await ZwiftDataService::instance().refresh();
  } else {
    co_await ZwiftDataService::instance().setPrefs(action.change);
  }
}

QCoro::Task<> ZwiftDataSettingsRows::run(QPointer<ZwiftDataSettingsRows> self, Action action, QString doneText) {
  if (!self || self->busy_) co_return;
  self->busy_ = true;
  self->rebuild();
  Settled<void> done = co_await settle(perform(action));
  if (!self) co_return;
  if (done.failure) {
    showSnackBar(self, friendlyErrorText(done.failure));
  } else {
    if (!doneText.isEmpty()) showSnackBar(self, doneText);
    co_await readPage(self, self->tickets_.take());
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

QCoro::Task<> ZwiftDataSettingsRows::withdraw(QPointer<ZwiftDataSettingsRows> self) {
  if (!self || self->busy_) co_return;
  ConfirmDialogOptions options{.yesTone = QorButtonTone::danger};
  const bool sure = co_await confirmInDialog(self, withdrawTexts(), std::move(options));
  if (!self || !sure) co_return;
  Action action;
  action.change.dataEnabled = false;
  action.change.sharePower = false;
  co_await run(self, action, QStringLiteral("Your Zwift data is removed"));
}

void ZwiftDataSettingsRows::rebuild() {
  if (shown_) {
    // Hidden now, deleted later: the button that asked may be inside.
    shown_->hide();
    shown_->deleteLater();
    shown_ = nullptr;
  }
  shown_ = block();
  if (shown_) layout_->addWidget(shown_);
}

QWidget* ZwiftDataSettingsRows::block() {
  // A failed load hides the whole block, consent text included, until a
  // later load succeeds.
  if (failure_) return nullptr;
  if (!page_) return nullptr;
  using namespace ui;
  auto* box = new QWidget;
  const bool readingOn = page_->prefs && page_->prefs->dataEnabled;
  const bool hasZwiftId = page_->zwiftStatus && page_->zwiftStatus->zwiftId;
  QLabel* consent = qorFlowLabel(zwiftDataConsentText(), QorType::captionStyle(QorColors::textMuted()),
                                 QStringLiteral("zwift-data-consent"));
  QWidget* below = nullptr;
  if (readingOn) {
    below = rows();
  } else if (hasZwiftId) {
    below = new QWidget;
    QPushButton* on = qorButton(QStringLiteral("Switch on"), QStringLiteral("zwift-data-switch-on"), QorButtonKind::outlined);
    on->setEnabled(!busy_);
    QPointer<ZwiftDataSettingsRows> self(this);
    connect(on, &QPushButton::clicked, this, [self] {
      Action action;
      action.change.dataEnabled = true;
      if (self) startDetached(run(self, action, QString()));
    });
    Row{gap(QorSpace::s12),
        grow(qorFlowLabel(QStringLiteral("Reading your Zwift data is off."), QorType::bodyStyle(QorColors::textPrimary()),
                          QStringLiteral("zwift-data-off"))),
        align(on, Qt::AlignVCenter)}
        .into(below);
  }
  Column{padding(0), gap(QorSpace::s12), consent, when(below != nullptr, below)}.into(box);
  return box;
}

QWidget* ZwiftDataSettingsRows::rows() {
  using namespace ui;
  const MyZwiftData& page = *page_;
  const ZwiftDataPrefs prefs = page.prefs.value_or(ZwiftDataPrefs{});
  const bool live = zwiftFetcherLive();
  const bool verified = page.zwiftStatus && page.zwiftStatus->state == ZwiftIdState::verified;
  QPointer<ZwiftDataSettingsRows> self(this);

  QStringList numbers;
  if (page.profile && page.profile->hasData())
    numbers << page.profile->summary() + QStringLiteral(" — ") + page.profile->sourceLine();
  else
    numbers << zwiftMissingText(page.prefs, page.zwiftStatus);
  const std::optional<QDateTime> lastChecked = prefs.checkedAt ? prefs.checkedAt
                                               : page.profile    ? page.profile->checkedAt
                                                                 : std::nullopt;
  if (lastChecked) numbers << QStringLiteral("Last checked ") + zwiftShortDate(*lastChecked);
  if (page.queued && live) numbers << QStringLiteral("Queued — checked again within a day");
  QPushButton* refresh = nullptr;
  if (live) {
    refresh = qorButton(QStringLiteral("Refresh"), QStringLiteral("zwift-data-refresh"), QorButtonKind::text);
    refresh->setEnabled(!busy_ && verified);
    connect(refresh, &QPushButton::clicked, this, [self] {
      Action action;
      action.refresh = true;
      if (self) startDetached(run(self, action, QStringLiteral("Checked again within a day")));
    });
  }

  QorSwitch* league = settingsSwitch(QStringLiteral("zwift-data-league-switch"), prefs.showLeague, !busy_);
  connect(league, &QAbstractButton::clicked, this, [self, league](bool on) {
    if (!self) return;
    // The switch shows the stored value until the reload brings the new one.
    league->setChecked(!on);
    Action action;
    action.change.showLeague = on;
    startDetached(run(self, action, QString()));
  });
  QorSwitch* power = settingsSwitch(QStringLiteral("zwift-data-power-switch"), prefs.sharePower, !busy_);
  connect(power, &QAbstractButton::clicked, this, [self, power](bool on) {
    if (!self) return;
    power->setChecked(!on);
    Action action;
    action.change.sharePower = on;
    startDetached(run(self, action, QString()));
  });
  QString powerText;
  if (!prefs.sharePower)
    powerText = QStringLiteral("Off — switch on to let you and your team's staff see FTP and W/kg");
  else if (const std::optional<QString> line = page.profile ? page.profile->powerLine() : std::nullopt)
    powerText = *line;
  else if (live)
    powerText = QStringLiteral("On — read at the next check; only you and your team's staff see them");
  else
    powerText = QStringLiteral("On — only you and your team's staff will see them once Qorvane Dizuro reads Zwift data");

  QPushButton* withdrawButton = qorButton(QStringLiteral("Withdraw"), QStringLiteral("zwift-data-withdraw"),
                                          QorButtonKind::text, QorButtonTone::warning);
  withdrawButton->setEnabled(!busy_);
  connect(withdrawButton, &QPushButton::clicked, this, [self] {
    if (self) startDetached(withdraw(self));
  });

  auto* box = new QWidget;
  Column{padding(0),
         gap(QorSpace::s12),
         settingsRow(QStringLiteral("zwift-data-numbers"), QStringLiteral("Category & rating"), numbers, refresh),
         settingsRow(QStringLiteral("zwift-data-league"), QStringLiteral("Show my category and rating to the whole league"),
                     {prefs.showLeague ? QStringLiteral("On — everyone in the league sees your category and rating")
                                       : QStringLiteral("Off — only you, your team and league admins see them")},
                     league),
         settingsRow(QStringLiteral("zwift-data-power"), QStringLiteral("Power numbers (FTP, weight)"), {powerText}, power),
         align(withdrawButton, Qt::AlignLeft)}
      .into(box);
  return box;
}

}  // namespace qor
