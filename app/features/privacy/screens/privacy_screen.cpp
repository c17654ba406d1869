/*
 * Builds the privacy page once and then swaps only two parts of it, the export card and the export
 * history. Both are drawn afresh from the shared export service whenever it reports a change, so
 * the page keeps no copy of the jobs. The one piece of request state held here is requesting_,
 * which onRequest sets and clears around the wait and exportCard reads to show the spinner. A tap
 * on the button therefore runs through onRequest, the service and back into refreshExport.
 */
#include "app/features/privacy/screens/privacy_screen.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/errors/error_texts.h"
#include "app/core/utils/last_seen.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/privacy/services/data_export_service.h"
#include "app/features/privacy/services/privacy_texts.h"
#include "app/features/privacy/widgets/account_deletion_card.h"
#include "app/features/privacy/widgets/discord_privacy_notice.h"
#include "app/features/privacy/widgets/legal_links.h"
#include "app/features/privacy/widgets/your_consents_card.h"
#include "app/features/team_share/team_share_api.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSchedule = 0xe8b5;      // schedule
constexpr char16_t kAutorenew = 0xe863;     // autorenew
constexpr char16_t kError = 0xe000;         // error
constexpr char16_t kHistoryOff = 0xe889;    // history
constexpr char16_t kDownload = 0xe2c4;      // file_download

struct StatusLook {
  char16_t icon;
  QColor color;
};

// Only ready and failed stand out by colour; the other states share the muted one and differ by
// icon.
StatusLook lookOf(DataExportStatus status) {
  switch (status) {
    case DataExportStatus::pending: return {kSchedule, QorColors::textMuted()};
    case DataExportStatus::processing: return {kAutorenew, QorColors::textMuted()};
    case DataExportStatus::ready: return {materialicon::checkCircle, QorColors::primary()};
    case DataExportStatus::failed: return {kError, QorColors::error()};
    case DataExportStatus::expired: return {kHistoryOff, QorColors::textMuted()};
  }
  return {kSchedule, QorColors::textMuted()};
}

// Box and heading are made without a parent; adding them to a layout that belongs to a widget
// gives them one, and with it an owner. Only the last section carries a bottom margin, since the
// page column itself has none.
QWidget* section(const QString& heading, QWidget* content, bool last) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, last ? QorSpace::s32 : 0);
  column->setSpacing(QorSpace::s8);
  QorTextStyle style = QorType::captionStyle(QorColors::primary(), 800);
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  column->addWidget(qorPlainLabel(heading.toUpper(), style));
  column->addWidget(content);
  return box;
}

// Puts next in the place of the widget held before; on the first call held is null and next is
// simply added. The old widget must go through deleteLater, because a click on the export button
// gets here while that button is still emitting its signal, and deleting it at once would destroy
// the sender. It is hidden first, as it would otherwise stay painted at its old place until the
// event loop deletes it.
void replace(QVBoxLayout* box, QPointer<QWidget>& held, QWidget* next) {
  if (held) {
    box->removeWidget(held);
    held->hide();
    held->deleteLater();
  }
  held = next;
  box->addWidget(next);
}

}  // namespace

// The order matters: the stack and both export boxes must exist before the first refreshExport,
// which uses all three.
PrivacyScreen::PrivacyScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("privacy-screen"));
  auto* frame = new QWidget;
  stack_ = new QStackedLayout(frame);

  auto* waiting = new QWidget;
  auto* waitingBox = new QVBoxLayout(waiting);
  auto* spinner = new QorSpinner(46);
  spinner->setObjectName(QStringLiteral("privacy-loading"));
  waitingBox->addStretch(1);
  waitingBox->addWidget(spinner, 0, Qt::AlignCenter);
  waitingBox->addStretch(1);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, QorSpace::s16, 0, 0);
  column->setSpacing(QorSpace::s24);
  QLabel* title = qorPlainLabel(QStringLiteral("PRIVACY & DATA"), QorType::headingStyle(QorColors::textPrimary(), 800),
                                QStringLiteral("privacy-title"));
  QFont f = title->font();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
  title->setFont(f);
  column->addWidget(title);

  // Both holders stay empty here. refreshExport fills them and later replaces only their content,
  // so the headings and the other sections keep their widgets and whatever state those hold.
  auto* exportHolder = new QWidget;
  exportBox_ = new QVBoxLayout(exportHolder);
  exportBox_->setContentsMargins(0, 0, 0, 0);
  auto* historyHolder = new QWidget;
  historyBox_ = new QVBoxLayout(historyHolder);
  historyBox_->setContentsMargins(0, 0, 0, 0);

  column->addWidget(section(QStringLiteral("Privacy policy"), new LegalLinksRow, false));
  column->addWidget(section(QStringLiteral("Your consents"), new YourConsentsCard, false));
  column->addWidget(section(QStringLiteral("Data Export"), exportHolder, false));
  column->addWidget(section(QStringLiteral("Export History"), historyHolder, false));
  column->addWidget(section(QStringLiteral("Discord"), new DiscordPrivacyNotice, false));
  column->addWidget(section(QStringLiteral("Public team page"), new PublicListingSwitch, false));
  column->addWidget(section(QStringLiteral("Delete Account"), AccountDeletionCard::live(), true));
  column->addStretch(1);

  // The order of adding fixes the indexes that refreshExport relies on: 0 is the page, 1 the
  // spinner.
  stack_->addWidget(body);
  stack_->addWidget(waiting);
  fillWithScrollingPage(this, frame);

  DataExportService& service = DataExportService::instance();
  // Connected before attach is called, so a change reported during attaching is not missed. With
  // this as context Qt drops the connection when the screen is destroyed, although the service
  // lives on.
  connect(&service, &Notifier::changed, this, [this] { refreshExport(); });
  // Draws what the service already holds; a screen opened while it is attached need not wait for a
  // change signal.
  refreshExport();
  // Attaching again does nothing while the shell keeps it attached.
  startDetached(service.attach());
}

// Rebuilds both parts even while the spinner covers them, so the page is current once loading
// ends. Waiting times and ages are worked out during the rebuild and stand still until the next
// one.
void PrivacyScreen::refreshExport() {
  const DataExportService& service = DataExportService::instance();
  stack_->setCurrentIndex(service.loading() ? 1 : 0);
  replace(exportBox_, exportBody_, exportCard());
  replace(historyBox_, historyBody_, history());
}

// Builds a new card from the latest job, the cooldown and requesting_; the caller puts it on the
// page and retires the old one.
QWidget* PrivacyScreen::exportCard() {
  const DataExportService& service = DataExportService::instance();
  const QDateTime now = clock().nowDateTime();
  const std::optional<DataExportJob> latest = service.latestJob();
  const auto cooldown = service.cooldownRemaining(now);
  QString label = QStringLiteral("Request data export");
  bool enabled = true;
  QString hint;
  // The order of the cases decides. A pending or processing job blocks the button even without a
  // cooldown. With no job, or a finished one and no cooldown, the empty branches keep the
  // defaults: enabled, no hint. During a cooldown a failed job shows the wait in the button and a
  // support hint below, while a ready or expired one keeps the usual label and shows the wait in
  // the hint.
  if (!latest) {
  } else if (latest->status == DataExportStatus::pending || latest->status == DataExportStatus::processing) {
    label = QStringLiteral("Preparing your export…");
    enabled = false;
    hint = QStringLiteral("This can take a minute");
  } else if (!cooldown) {
  } else if (latest->status == DataExportStatus::failed) {
    label = QStringLiteral("Try again in ") + privacyFormatCooldown(*cooldown);
    enabled = false;
    hint = QStringLiteral("Last attempt failed. Contact support if this keeps happening.");
  } else {
    enabled = false;
    hint = QStringLiteral("Next export available in ") + privacyFormatCooldown(*cooldown);
  }

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s12);
  column->addWidget(qorFlowLabel(
      QStringLiteral("Download a ZIP containing every piece of personal data Qorvane Dizuro holds about you — profile, "
                     "messages, race history, preferences. Link is valid for 7 days."),
      QorType::bodyStyle(QorColors::textSecondary())));
  QPushButton* button = qorButton(requesting_ ? QString() : label, QStringLiteral("privacy-export-btn"),
                                  QorButtonKind::filled);
  button->setMinimumHeight(44);
  // While a request runs the visible text is empty to make room for the ring, so the label lives
  // on here for screen readers.
  button->setAccessibleName(label);
  // A change signal may rebuild the card in the middle of a request; reading requesting_ here
  // keeps the new button disabled too.
  button->setEnabled(enabled && !requesting_);
  if (requesting_) {
    auto* ring = new QHBoxLayout(button);
    ring->setContentsMargins(0, 0, 0, 0);
    ring->addWidget(new QorSpinner(18, QorColors::onPrimary()), 0, Qt::AlignCenter);
  }
  connect(button, &QPushButton::clicked, this, [this] {
    if (!requesting_) startDetached(onRequest(this));
  });
  column->addWidget(button, 0, Qt::AlignLeft);
  if (!hint.isEmpty())
    column->addWidget(qorFlowLabel(hint, QorType::captionStyle(QorColors::textMuted()), QStringLiteral("privacy-export-hint")));
  // Independent of the button above: a ready export can be downloaded while the cooldown still
  // blocks a new request.
  if (latest && latest->offersDownload(now)) {
    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(QorSpace::s8, QorSpace::s8, QorSpace::s8, QorSpace::s8);
    row->setSpacing(QorSpace::s12);
    row->addWidget(new MaterialIconView(kDownload, 22, QorColors::primary()));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(qorPlainLabel(QStringLiteral("Download export"), QorType::bodyStyle(QorColors::textPrimary(), 700)));
    texts->addWidget(qorPlainLabel(latest->expiresAt ? privacyExpiryLine(*latest->expiresAt, now) : QString(),
                                   QorType::captionStyle(QorColors::textMuted()), QStringLiteral("privacy-download-expiry")));
    row->addLayout(texts, 1);
    row->addWidget(new MaterialIconView(materialicon::chevronRight, 20, QorColors::textMuted()));
    // Copied into the handler, because latest is a local that is gone by the time of the tap.
    const QString link = *latest->downloadUrl;
    auto* tap = new TapTarget(rowBox, [this, link] { launchExportDownload(this, link); },
                              QStringLiteral("Download export"), QStringLiteral("Download export"));
    tap->setObjectName(QStringLiteral("privacy-download-row"));
    tap->setFillsChild(true);
    column->addWidget(tap);
  }
  return new QorCard(content);
}

QWidget* PrivacyScreen::history() {
  const DataExportService& service = DataExportService::instance();
  // One reading of the clock serves all rows, so their ages and download checks refer to the same
  // moment.
  const QDateTime now = clock().nowDateTime();
  if (service.jobs().isEmpty())
    return qorPlainLabel(QStringLiteral("No previous exports."), QorType::bodyStyle(QorColors::textMuted()),
                         QStringLiteral("privacy-history-empty"));
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(QorSpace::s4);
  for (const DataExportJob& job : service.jobs()) {
    auto* rowBox = new QWidget;
    rowBox->setObjectName(QStringLiteral("privacy-history-row"));
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(QorSpace::s8, QorSpace::s4, QorSpace::s8, QorSpace::s4);
    row->setSpacing(QorSpace::s12);
    const StatusLook look = lookOf(job.status);
    row->addWidget(new MaterialIconView(look.icon, 22, look.color));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString title = dataExportStatusLabel(job.status);
    // Tests whether a size is present, not whether it is above zero: a size of 0 is still shown,
    // and a job without one has just its status as title.
    if (job.byteSize) title += QStringLiteral(" · ") + privacyFormatBytes(*job.byteSize);
    texts->addWidget(qorPlainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 600),
                                   QStringLiteral("privacy-history-title")));
    texts->addWidget(qorPlainLabel(QStringLiteral("Requested ") + timeAgoText(job.requestedAt, now),
                                   QorType::captionStyle(QorColors::textMuted()), QStringLiteral("privacy-history-when")));
    row->addLayout(texts, 1);
    if (job.offersDownload(now)) {
      // The handler needs its own copy, since job refers into the service's list, which may have
      // changed before the tap.
      const QString link = *job.downloadUrl;
      row->addWidget(TapTarget::icon(kDownload, [this, link] { launchExportDownload(this, link); },
                                     QStringLiteral("Download"), QorColors::primary(),
                                     QStringLiteral("privacy-history-download")));
    }
    column->addWidget(rowBox);
  }
  return list;
}

// Runs as a coroutine that may outlast the screen, hence the QPointer instead of a plain pointer.
// Up to the wait the screen is there, as its own click handler made the call; after it, self has
// to be tested again.
QCoro::Task<> PrivacyScreen::onRequest(QPointer<PrivacyScreen> self) {
  self->requesting_ = true;
  // Shows the ring at once. This replaces the card whose button was just clicked.
  self->refreshExport();
  QString message;
  bool failed = false;
  try {
    auto request = DataExportService::instance().requestExport();
    co_await std::move(request);
    // Only stored for now; it can be shown once the screen is known to be still there.
    message = QStringLiteral("Export requested — we'll notify you when it's ready.");
  } catch (const DataExportRateLimited&) {
    // The rate limit has an exception type of its own, so it gets a fixed sentence instead of the
    // general error text.
    failed = true;
    message = QStringLiteral("You can only request one export per 24 hours.");
  } catch (...) {
    failed = true;
    // Built inside the handler, because std::current_exception is null once the handler has ended.
    message = QStringLiteral("Could not request the export. ") + friendlyErrorText(std::current_exception());
  }
  // If the screen was closed during the wait, the message is dropped and nothing more is touched.
  if (!self) co_return;
  showSnackBar(self, message);
  // Must be cleared before the refresh, since exportCard reads it; the other way round the new
  // card would still show the ring and a disabled button.
  self->requesting_ = false;
  self->refreshExport();
}

}  // namespace qor
