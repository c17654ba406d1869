/*
 * Builds the sheet that gets, copies and renews the user's calendar feed address and saves a
 * snapshot of upcoming events to a file. The widgets are made once in the constructor; after that
 * each action changes state_ and calls rebuild, which brings them in line with it. The slow work
 * runs in static coroutines that hold the content through a QPointer and check it after waiting,
 * because the sheet can close meanwhile. Two flags guard the work: busy covers both address
 * actions, exporting covers the file.
 */
#include "app/features/calendar/views/calendar_sync_sheet.h"

#include "app/core/errors/error_texts.h"
#include "app/core/feedback/qor_elided_text.h"
#include "app/core/platform/save_user_file.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/calendar/services/ical_service.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/clipboard.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimeZone>

namespace qor {

namespace {

constexpr char16_t kSyncIcon = 0xe627;      // sync
constexpr char16_t kLinkIcon = 0xe157;      // link
constexpr char16_t kCopyIcon = 0xe14d;      // content_copy
constexpr char16_t kRefreshIcon = 0xe5d5;   // refresh
constexpr char16_t kDownloadIcon = 0xe2c4;  // file_download

class SyncDivider : public QWidget {
 public:
  SyncDivider() { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QorColors::borderSubtle()); }
};

// The address box: a thin frame on the raised surface.
class FeedBox : public QWidget {
 public:
  // The corners outside the rounded frame are not painted, so the widget must not claim to be
  // opaque; what lies behind has to show through there.
  FeedBox() { setAttribute(Qt::WA_OpaquePaintEvent, false); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// The ignored horizontal policy keeps a long text from dictating the sheet's width; the label
// takes the width it is given and wraps within it.
QLabel* wrapped(const QString& text, const QorTextStyle& style, const QString& key) {
  QLabel* label = qorPlainLabel(text, style, key);
  label->setWordWrap(true);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

QWidget* sectionHeader(char16_t icon, const QString& title, const QString& line, const QString& key) {
  using namespace ui;
  auto* heading = wrapped(title, QorType::bodyStyle(QorColors::textPrimary(), 700), key + QStringLiteral("-title"));
  auto* muted = wrapped(line, QorType::captionStyle(QorColors::textMuted()), key + QStringLiteral("-line"));
  return Row{gap(QorSpace::s12), align(new MaterialIconView(icon, 22, QorColors::accent()), Qt::AlignTop),
             grow(Column{gap(QorSpace::s4), heading, muted}.widget())}
      .widget();
}

QPushButton* outlinedButton(const QString& text, char16_t icon, const QString& key) {
  auto* button = new QPushButton(text);
  button->setObjectName(key);
  qorSetButtonKind(button, QorButtonKind::outlined);
  setMaterialButtonIcon(button, icon, 18, QorColors::primary());
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

// A small spinner beside a button's label while it works.
QWidget* spinnerFor(QPushButton* button, const QString& key) {
  // The spinner is a child of the button but in no layout, so it has no useful position until
  // placeSpinner sets one.
  auto* spinner = new QorSpinner(14, QorColors::accent());
  spinner->setObjectName(key);
  spinner->setParent(button);
  spinner->hide();
  return spinner;
}

// Places the spinner at the button's left edge, centred in its height: in a button 40 px high a 14
// px spinner sits at y = (40 - 14) / 2 = 13. The position is worked out when the spinner is shown
// and does not follow a later resize.
void placeSpinner(QPushButton* button, QWidget* spinner, bool shown) {
  spinner->setVisible(shown);
  if (!shown) return;
  const QSize s = spinner->sizeHint().isValid() ? spinner->sizeHint() : QSize(14, 14);
  spinner->setGeometry(QorSpace::s16, (button->height() - s.height()) / 2, s.width(), s.height());
}

}  // namespace

// Counts the day on from the first of the target month, so the date is valid whatever the month's
// length. From 31 August 2025 the month becomes 14, so February 2026, and 1 February plus 30 days
// gives 3 March 2026.
QDateTime calendarExportEnd(const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  int month = today.month() + 6;
  int year = today.year();
  // The sum lies between 7 and 18, so one step back by twelve is enough.
  if (month > 12) {
    month -= 12;
    ++year;
  }
  // The same day of the month; a day the month lacks rolls over into the next.
  const QDate day = QDate(year, month, 1).addDays(today.day() - 1);
  return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

void openCalendarSyncSheet(QWidget* context, const EventFilter& filter) {
  startDetached(showCalendarSyncSheet(context, filter));
}

// The builder holds its own copy of the filter, so it does not depend on the opener's object when
// the sheet is built.
QCoro::Task<> showCalendarSyncSheet(QWidget* context, EventFilter filter) {
  QorModal::Builder builder = [filter](QorModal&) -> QWidget* {
    return new CalendarSyncContent(filter, ICalService::instance());
  };
  co_await showQorSheet(context, std::move(builder));
}

CalendarSyncContent::CalendarSyncContent(EventFilter filter, ICalService& ical, QWidget* parent)
    : QWidget(parent), filter_(std::move(filter)), ical_(&ical) {
  using namespace ui;
  setObjectName(QStringLiteral("calendar-sync-sheet"));
  // The handlers below go through this guarded pointer and do nothing once the content is gone.
  QPointer<CalendarSyncContent> self(this);

  auto* title = wrapped(QStringLiteral("Calendar Sync"), QorType::headingStyle(QorColors::textPrimary()),
                        QStringLiteral("calendar-sync-title"));
  auto* subtitle = wrapped(QStringLiteral("Subscribe to auto-sync or export a snapshot"),
                           QorType::captionStyle(QorColors::textMuted()), QStringLiteral("calendar-sync-subtitle"));

  getUrl_ = outlinedButton(QStringLiteral("Get Subscription URL"), kLinkIcon, QStringLiteral("calendar-sync-get-url"));
  getUrlSpinner_ = spinnerFor(getUrl_, QStringLiteral("calendar-sync-get-url-spinner"));
  connect(getUrl_, &QPushButton::clicked, this, [self] {
    if (self) self->loadSubscriptionUrl();
  });

  QorTextStyle urlStyle = QorType::captionStyle(QorColors::textPrimary());
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  // Tabular figures, so the token's digits keep one width.
  urlStyle.font.setFeature(QFont::Tag("tnum"), 1);
#endif
  feedText_ = new QorElidedText(QString(), urlStyle, 2);
  feedText_->setObjectName(QStringLiteral("calendar-sync-url"));
  feedText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  TapTarget* copy = TapTarget::icon(
      kCopyIcon,
      [self] {
        if (self) self->copyLink();
      },
      QStringLiteral("Copy link"), QorColors::accent(), QStringLiteral("calendar-sync-copy"));
  feedBox_ = new FeedBox;
  feedBox_->setObjectName(QStringLiteral("calendar-sync-url-box"));
  Row{padding(QorSpace::s12, QorSpace::s4, QorSpace::s4, QorSpace::s4), gap(QorSpace::s8),
      align(grow(feedText_), Qt::AlignVCenter), align(copy, Qt::AlignVCenter)}
      .into(feedBox_);

  regenerate_ = new QPushButton(QStringLiteral("Regenerate URL"));
  regenerate_->setObjectName(QStringLiteral("calendar-sync-regenerate"));
  qorSetButtonKind(regenerate_, QorButtonKind::text);
  setMaterialButtonIcon(regenerate_, kRefreshIcon, 16, QorColors::primary());
  connect(regenerate_, &QPushButton::clicked, this, [self] {
    if (self) self->regenerateToken();
  });

  download_ = outlinedButton(QStringLiteral("Download .ics File"), kDownloadIcon, QStringLiteral("calendar-sync-download"));
  downloadSpinner_ = spinnerFor(download_, QStringLiteral("calendar-sync-download-spinner"));
  connect(download_, &QPushButton::clicked, this, [self] {
    if (self) self->exportIcs();
  });

  Column{padding(QorSpace::s24, 0, QorSpace::s24, QorSpace::s24),
         gap(QorSpace::s12),
         align(makeSheetHandle(), Qt::AlignHCenter),
         Column{gap(QorSpace::s4), title, subtitle}.widget(),
         Space{QorSpace::s8},
         sectionHeader(kSyncIcon, QStringLiteral("Subscribe to calendar"),
                       QStringLiteral("Paste this URL into Google Calendar, Apple Calendar, or Outlook to auto-sync. Your "
                                      "feed carries your stages, the weekday races you entered and your team's events "
                                      "(ZRL rounds included)."),
                       QStringLiteral("calendar-sync-subscribe")),
         getUrl_,
         feedBox_,
         Row{Stretch{}, regenerate_}.widget(),
         Space{QorSpace::s4},
         new SyncDivider,
         Space{QorSpace::s4},
         sectionHeader(kDownloadIcon, QStringLiteral("Export Calendar"),
                       QStringLiteral("Download a .ics snapshot file (does not auto-update)"),
                       QStringLiteral("calendar-sync-export")),
         download_}
      .into(this);
  // The button's parent is the row widget made for it above. rebuild shows and hides that row, not
  // just the button, so the button must stay a direct child of it.
  regenerate_->parentWidget()->setObjectName(QStringLiteral("calendar-sync-regenerate-row"));
  setMinimumWidth(320);
  // Has to come last: it touches the widgets made above and hides the address box and the renew
  // row, as no address is loaded yet.
  rebuild();
}

QWidget* CalendarSyncContent::page() const {
  return window();
}

// Derives the look of the controls from state_ alone, so it must follow each change of the state.
// Without an address the get button shows; with one, the box and the renew row take its place.
void CalendarSyncContent::rebuild() {
  const bool hasUrl = state_.feedUrl.has_value();
  getUrl_->setVisible(!hasUrl);
  getUrl_->setEnabled(!state_.busy);
  getUrl_->setText(state_.busy ? QStringLiteral("Generating...") : QStringLiteral("Get Subscription URL"));
  // During a renewal busy is set as well, but the get button is then hidden and needs no spinner.
  placeSpinner(getUrl_, getUrlSpinner_, state_.busy && !hasUrl);
  feedBox_->setVisible(hasUrl);
  regenerate_->parentWidget()->setVisible(hasUrl);
  regenerate_->setEnabled(!state_.busy);
  if (hasUrl) feedText_->setText(*state_.feedUrl);
  download_->setEnabled(!state_.exporting);
  download_->setText(state_.exporting ? QStringLiteral("Exporting...") : QStringLiteral("Download .ics File"));
  placeSpinner(download_, downloadSpinner_, state_.exporting);
  // Emitted last, so that a listener finds the widgets already matching the state.
  Q_EMIT stateChanged();
}

void CalendarSyncContent::loadSubscriptionUrl() {
  // regenerateToken tests the same flag, so a load and a renewal never overlap, and a second tap
  // is ignored.
  if (state_.busy) return;
  state_.busy = true;
  rebuild();
  startDetached(runLoad(this, ical_));
}

// settle hands a failure back as a value, so busy is cleared on both outcomes before they part.
// After a failure the get button is enabled again for another try.
QCoro::Task<> CalendarSyncContent::runLoad(QPointer<CalendarSyncContent> self, ICalService* ical) {
  Settled<QString> url = co_await settle(ical->getSubscriptionUrl());
  // The content may have been destroyed during the wait; from here on self is used, so this test
  // must stay ahead of it.
  if (!self) co_return;
  self->state_.busy = false;
  if (url.failure) {
    self->rebuild();
    showSnackBar(self->page(), QStringLiteral("Could not get the calendar link. ") + friendlyErrorText(url.failure));
    co_return;
  }
  self->state_.feedUrl = *url.value;
  self->rebuild();
}

// Takes the address from the state, not from the label, whose text may be shown shortened.
void CalendarSyncContent::copyLink() {
  if (!state_.feedUrl) return;
  clipboard().setText(*state_.feedUrl);
  showSnackBar(page(), QStringLiteral("Subscription URL copied"));
}

void CalendarSyncContent::regenerateToken() {
  if (state_.busy) return;
  state_.busy = true;
  rebuild();
  startDetached(runRegenerate(this, ical_));
}

// Renews in two steps, first the token and then the address, with busy held across both. What
// matters on failure is whether the old address was already revoked: if so, the shown one is
// dropped, otherwise it stays.
QCoro::Task<> CalendarSyncContent::runRegenerate(QPointer<CalendarSyncContent> self, ICalService* ical) {
  Settled<QString> renewed = co_await settle(ical->regenerateToken());
  if (!self) co_return;
  std::exception_ptr failure = renewed.failure;
  bool revoked = false;
  if (failure) {
    // An exception_ptr reveals its type only when rethrown. FeedRevokedError is unwrapped to its
    // cause, so the message below tells the underlying reason; with other errors revoked stays
    // false.
    try {
      std::rethrow_exception(failure);
    } catch (const FeedRevokedError& e) {
      revoked = true;
      failure = e.cause();
    } catch (...) {
    }
  } else {
    // The old token is gone from here on: a failure now leaves no working address.
    revoked = true;
    Settled<QString> url = co_await settle(ical->getSubscriptionUrl());
    if (!self) co_return;
    if (url.value) {
      self->state_.busy = false;
      self->state_.feedUrl = *url.value;
      self->rebuild();
      showSnackBar(self->page(), QStringLiteral("Subscription URL regenerated"));
      co_return;
    }
    failure = url.failure;
  }
  self->state_.busy = false;
  if (revoked) {
    // The shown address was revoked: never leave a dead link to copy.
    self->state_.feedUrl.reset();
    self->rebuild();
    showSnackBar(self->page(),
                 QStringLiteral("The old calendar link was turned off, but no new one could be made. ") +
                     friendlyErrorText(failure));
    co_return;
  }
  // Nothing changed on the backend: the shown address still works.
  self->rebuild();
}

void CalendarSyncContent::exportIcs() {
  // Separate from busy, so a file can be exported while the address is being made.
  if (state_.exporting) return;
  state_.exporting = true;
  rebuild();
  startDetached(runExport(this, filter_));
}

// Loads the events from the present moment up to calendarExportEnd, turns them into file bytes and
// offers them for saving. An exception from any of these steps is kept in failure and reported
// after the try block, once exporting is cleared.
QCoro::Task<> CalendarSyncContent::runExport(QPointer<CalendarSyncContent> self, EventFilter filter) {
  std::exception_ptr failure;
  std::optional<QString> written;
  try {
    const QDateTime now = clock().nowDateTime().toLocalTime();
    const QDateTime end = calendarExportEnd(now);
    auto loading = CalendarService::instance().eventsForRange(now, end, filter);
    const QList<CalendarEvent> events = co_await std::move(loading);
    // When the sheet was closed during loading, the export ends here and no save is started.
    if (!self) co_return;
    const QString name = QStringLiteral("qor_calendar.ics");
    const QString title = QStringLiteral("Save the Qorvane Dizuro calendar");
    auto saving = saveUserFile(name, ICalService::exportBytes(events), title);
    written = co_await std::move(saving);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  self->state_.exporting = false;
  self->rebuild();
  if (failure) {
    log("ICalService", QStringLiteral("export failed: ") + errorText(failure));
    showSnackBar(self->page(), QStringLiteral("Export failed. ") + friendlyErrorText(failure));
  } else if (written) {
    // When saving ends with neither an error nor a value in written, the button is simply released
    // and no message appears.
    showSnackBar(self->page(), QStringLiteral("Calendar saved."));
  }
}

}  // namespace qor
