/*
 * Builds the notices page as a data screen: fetchData reads the current user's newest notices,
 * showContent lays them out as one tappable row each, and emptyText and errorText supply the words
 * for the other outcomes. The refresh button and the sign-in and sign-out events all go through
 * reload, which takes no user with it; fetchData asks for the session's user again at every read.
 * A tap on a row pushes the notice's route, unless that route is this page itself.
 */
#include "app/features/notifications/screens/notifications_screen.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/auth_events.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kRefreshIcon = 0xe5d5;  // refresh

}  // namespace

// The base gets no notifiers; the reloads set up here come from the button and the auth listener.
NotificationsScreen::NotificationsScreen(QWidget* parent) : QorDataScreen(parent, QList<Notifier*>{}) {
  using namespace ui;
  setObjectName(QStringLiteral("notifications-screen"));
  QPointer<NotificationsScreen> self(this);
  QorTextStyle titleStyle = QorType::titleStyle(QorColors::textPrimary(), 800);
  titleStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
  TapTarget* refresh = TapTarget::icon(
      kRefreshIcon,
      [self] {
        if (self) self->reload(LoadOptions{.force = true, .silent = true});
      },
      QStringLiteral("Refresh"), std::nullopt, QStringLiteral("notifications-refresh"));
  QWidget* bar = Row{padding(QorSpace::s24, QorSpace::s16, QorSpace::s16, 0), gap(QorSpace::s8),
                     grow(qorPlainLabel(QStringLiteral("NOTICES"), titleStyle, QStringLiteral("notices-title"))),
                     refresh}
                     .widget();
  // Index 0 puts the bar above whatever the base has already laid out. The cast is unchecked, so
  // the base must keep a QVBoxLayout as its layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
  // Another rider signed in (or nobody): their own notices, never the last one's.
  SupabaseService::authStateChanges(this, [self](backend::AuthChange change) {
    if (!self) return;
    // Other auth events leave the list alone. Unlike the button's reload, this one is not silent.
    if (change.event == backend::AuthEvent::SignedIn || change.event == backend::AuthEvent::SignedOut)
      self->reload(LoadOptions{.force = true});
  });
}

// The options are ignored, as they don't change what is read. Without a user no request is made
// and the empty list leads to emptyText. The id sits in the coroutine's frame, so it stays alive
// while the read is awaited.
QCoro::Task<QList<FeedNotice>> NotificationsScreen::fetchData(LoadOptions) {
  const std::optional<QString> user = SupabaseService::currentUserId();
  if (!user || user->isEmpty()) co_return QList<FeedNotice>{};
  co_return co_await readNewestNotices(*user, kLimit);
}

// Signed out, fetchData also ends with an empty list, so the session is asked here which reason
// for the emptiness to tell.
QString NotificationsScreen::emptyText() const {
  return SupabaseService::currentUserId() ? QStringLiteral("No notices yet. New messages, race updates and offers "
                                                           "show here as they arrive.")
                                          : QStringLiteral("Sign in to see your notices.");
}

QString NotificationsScreen::errorText(const std::exception_ptr& error) const {
  return loadErrorText(error, QStringLiteral("Could not load your notices. ") + friendlyErrorText(error));
}

QWidget* NotificationsScreen::row(const FeedNotice& notice, int index) {
  using namespace ui;
  // Trimming only tests for a blank title: "  " becomes "Notice", while " Hi" is shown as it came.
  const QString title = notice.item.title.trimmed().isEmpty() ? QStringLiteral("Notice") : notice.item.title;
  std::vector<Item> lines{gap(QorSpace::s2)};
  lines.emplace_back(qorParagraph(title, QorType::bodyStyle(std::nullopt, 600).font, &QorColors::textPrimary,
                                  QStringLiteral("notice-title-%1").arg(index)));
  if (notice.item.body && !notice.item.body->trimmed().isEmpty())
    lines.emplace_back(qorParagraph(*notice.item.body, QorType::captionStyle().font, &QorColors::textSecondary,
                                    QStringLiteral("notice-body-%1").arg(index)));
  if (notice.at)
    lines.emplace_back(qorParagraph(formatDateAndTime(*notice.at), QorType::captionStyle().font, &QorColors::textMuted,
                                    QStringLiteral("notice-at-%1").arg(index)));
  auto* box = new QorTintedBox(Column{std::move(lines)}.widget(),
                               {.fill = &QorColors::surface, .border = &QorColors::border, .radius = 12,
                                .padding = QMargins(16, 12, 16, 12)});
  // Only a page of its own opens; this page is where the notice already is.
  const QString route = noticeRoute(notice.item);
  TapTarget::Action open;
  // A notice that leads back here keeps an empty action, so its row has nothing to run when
  // tapped.
  if (route != QStringLiteral("/notifications")) {
    QPointer<NotificationsScreen> self(this);
    // The tap comes long after this call, so the route is captured as a copy and the page through
    // a guarded pointer. The router is looked up at the tap, and without one nothing happens.
    open = [self, route] {
      if (!self) return;
      if (routing::Router* router = routing::Router::of(self)) startDetached(router->push(route));
    };
  }
  auto* target = new TapTarget(box, std::move(open), {}, title, 12);
  target->setObjectName(QStringLiteral("notice-%1").arg(index));
  target->setFillsChild(true);
  return target;
}

// Dereferences data() unchecked, so it may run only once a list has been loaded.
void NotificationsScreen::showContent() {
  using namespace ui;
  const QList<FeedNotice>& notices = *data();
  std::vector<Item> items{padding(0, QorSpace::s16, 0, QorSpace::s24), gap(QorSpace::s8)};
  // 49 notices show no cap line, 50 do, even when the user has exactly 50.
  if (notices.size() >= kLimit)
    items.emplace_back(qorParagraph(QStringLiteral("Your %1 newest notices").arg(kLimit), QorType::captionStyle().font,
                                    &QorColors::textMuted, QStringLiteral("notices-cap")));
  for (int i = 0; i < notices.size(); ++i) items.emplace_back(row(notices.at(i), i));
  // Takes up the spare height, so a short list stays at the top.
  items.emplace_back(Stretch{});
  QWidget* list = Column{std::move(items)}.widget();
  list->setObjectName(QStringLiteral("notices-list"));
  setScrolledContent(new QorPage(list));
}

}  // namespace qor
