/*
 * Shows admins how the Plane mirror stands, in three independent widgets: an overview of issue
 * counts, a badge for one ticket and a warning strip. The overview reads its rows on its first
 * show, folds them into counts and rebuilds its body from its loading, error and count fields. The
 * badge and the strip are built whole in their constructors from the values passed in, and take no
 * room when there is nothing to tell. The coroutines run detached, so they hold their widget by
 * QPointer and test it after the wait before they touch it.
 */
#include "app/features/admin/tracker/plane_views.h"

#include "app/core/backend/paged_reads.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/core/widgets/tap_target.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/url_launcher.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

using namespace ui;

constexpr char16_t kAssignmentIcon = 0xe85d;   // assignment
constexpr char16_t kOpenIcon = 0xe89e;         // open_in_new
constexpr char16_t kSyncProblemIcon = 0xe629;  // sync_problem

// A count or badge label: its icon and text in `color` on a 15 % tint.
QWidget* pill(const QColor& color, char16_t icon, const QString& text, const QString& key, bool underline = false) {
  QLabel* label = qorPlainLabel(text, {QorType::font(12, 800), color}, key + QStringLiteral("-text"));
  label->setWordWrap(false);
  if (underline) {
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
  }
  std::vector<Item> row{gap(QorSpace::s4)};
  // A zero icon means text only; the count pills pass 0 and get just their label.
  if (icon) row.push_back(align(new QorIconGlyph(icon, 14, color), Qt::AlignVCenter));
  row.push_back(label);
  QColor fill = color;
  fill.setAlphaF(0.15);
  // The box takes a function for its fill, so the finished tint is captured by value; a reference
  // to the local would dangle once this call returns.
  auto* box = new QorTintedBox(Row{std::move(row)}.widget(),
                               {.fill = [fill] { return fill; }, .border = {}, .radius = 8, .padding = QMargins(8, 3, 8, 3)});
  box->setObjectName(key);
  return box;
}

// Reads a text that may be missing: an absent or null value gives the fallback, any other type
// throws. An empty string is a text and comes back as it is, not as the fallback.
QString optionalText(const QJsonObject& row, const char* key, const QString& fallback) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  if (v.isNull() || v.isUndefined()) return fallback;
  if (!v.isString()) throw RecordFormatError(QStringLiteral("\"%1\" is not a text").arg(QLatin1StringView(key)));
  return v.toString();
}

// Opens the Plane issue; without a browser the badge's page says so with
// the address to copy.
QCoro::Task<> openInPlane(QPointer<QWidget> from, TicketPlaneBadge::LinkOpener opener, QUrl address) {
  bool opened = false;
  try {
    // The opener is a by-value parameter, so its copy lives in this coroutine's frame for the
    // whole wait. A lambda coroutine reads its captures through its closure, which therefore has
    // to outlive the task.
    opened = co_await opener(address);
  } catch (...) {
    // An opener that throws counts as one that answered false, so both end in the same message and
    // the exception does not leave the detached task.
    opened = false;
  }
  if (!opened && from) showOutsideLinkFailure(from->window(), address, QStringLiteral("the Plane issue"));
}

}  // namespace

PlaneOverview::PlaneOverview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("plane-overview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // loading_ starts out true, so this first body is the spinner, in place before any read has
  // begun.
  rebuild();
}

void PlaneOverview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the widget is shown again. Only the first starts a read, so
  // hiding and showing neither repeats the query nor retries a failed one.
  if (started_) return;
  started_ = true;
  startDetached(load(this));
}

// Tallies the rows in one pass, overall and per project. Rows of backlog/A, started/A and
// completed/B give total 3, open 1 and active 1; A keeps 1 open and 1 active, while B has only 1
// done and gets no entry in the result.
PlaneOverview::Counts PlaneOverview::count(const QJsonArray& rows) {
  Counts c;
  QList<ProjectSummary> projects;
  for (const QJsonValue& v : rows) {
    // An element that is not an object turns into an empty one, so both fallbacks apply and it
    // counts as an open issue of "Unknown".
    const QJsonObject row = v.toObject();
    const QString group = optionalText(row, "state_group", QStringLiteral("backlog"));
    const QString project = optionalText(row, "project_name", QStringLiteral("Unknown"));
    ++c.total;
    auto it = std::find_if(projects.begin(), projects.end(), [&](const ProjectSummary& p) { return p.name == project; });
    if (it == projects.end()) {
      projects.append(ProjectSummary{project});
      // Appending may move the list's storage and leave the old iterator invalid, so it is taken
      // afresh.
      it = projects.end() - 1;
    }
    if (group == u"backlog" || group == u"unstarted") {
      ++c.open;
      ++it->open;
    } else if (group == u"started") {
      ++c.active;
      ++it->active;
    } else {
      // Any other group lands here, unknown ones too. Counts has no overall done figure, so these
      // issues show there only as total minus open minus active.
      ++it->done;
    }
  }
  for (const ProjectSummary& p : projects)
    if (p.open + p.active > 0) c.projects.append(p);
  // The sort is stable: projects with equal sums, say 2 open and 1 active against 3 open, stay in
  // the order in which their first rows came.
  std::stable_sort(c.projects.begin(), c.projects.end(), [](const ProjectSummary& a, const ProjectSummary& b) {
    return a.open + a.active > b.open + b.active;
  });
  return c;
}

// Static, with a guarded pointer in place of `this`, because the widget may be deleted while the
// pages are still being read. The rows are asked for in id order so that the pages follow one
// fixed sequence.
QCoro::Task<> PlaneOverview::load(QPointer<PlaneOverview> self) {
  // Every row, in pages past the server's row cap, so the totals are never cut at 1,000.
  backend::RestQuery query = SupabaseService::client()
                                 .from(QStringLiteral("plane_tasks"))
                                 .select(QStringLiteral("state_group, project_name, id"))
                                 .order(QStringLiteral("id"), backend::Order::Asc);
  Settled<Counts> read;
  try {
    const QJsonArray rows = co_await readAllPages(std::move(query));
    // Counting stays inside the try: a row with a malformed field ends like a failed read, with an
    // error and no partial totals.
    read.value = count(rows);
  } catch (...) {
    read.failure = std::current_exception();
  }
  // Nothing of the widget may be touched before this test; the read has been awaited since the
  // last moment it was known to exist.
  if (!self) co_return;
  // Cleared on success and failure alike, and before rebuild(), which looks at this flag first and
  // would otherwise draw the spinner again.
  self->loading_ = false;
  if (read.failure)
    self->error_ = loadErrorText(read.failure, QStringLiteral("Could not load the tasks. ") +
                                                   friendlyErrorText(read.failure));
  else
    self->counts_ = *read.value;
  self->rebuild();
}

// Builds one of three bodies, chosen in the order loading, error, counts, and swaps it for the old
// one. It reads only the fields, so they must be set before the call.
void PlaneOverview::rebuild() {
  QWidget* content = nullptr;
  if (loading_) {
    content = Row{gap(QorSpace::s8), new QorSpinner(16, QorColors::textMuted(), true),
                  qorPlainLabel(QStringLiteral("Loading Plane…"), QorType::captionStyle(QorColors::textMuted()),
                                QStringLiteral("plane-loading")),
                  Stretch{}}
                  .widget();
  } else if (error_) {
    content = qorFlowLabel(*error_, QorType::bodyStyle(QorColors::error()), QStringLiteral("plane-error"));
  } else {
    QLabel* caption = qorPlainLabel(QStringLiteral("PLANE ISSUES"), QorType::captionStyle(QorColors::textMuted(), 800));
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(f);
    std::vector<Item> chips{gap(QorSpace::s8, QorSpace::s8)};
    for (const ProjectSummary& p : counts_.projects) {
      // The chip shows the unfinished issues as one sum and the tooltip splits them: 3 open, 2
      // active and 7 done read "name: 5" on the chip.
      QLabel* chip = qorPlainLabel(p.name + QStringLiteral(": ") + QString::number(p.open + p.active),
                                   QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("plane-project"));
      chip->setWordWrap(false);
      auto* box = new QorTintedBox(chip, {.fill = &QorColors::background, .border = &QorColors::borderSubtle,
                                          .radius = 8, .padding = QMargins(8, 3, 8, 3)});
      setPlainToolTip(box, p.name + QStringLiteral(": ") + QString::number(p.open) + QStringLiteral(" open, ") +
                               QString::number(p.active) + QStringLiteral(" active, ") + QString::number(p.done) +
                               QStringLiteral(" done"));
      chips.push_back(box);
    }
    content = Column{gap(QorSpace::s8),
                     Wrap{gap(QorSpace::s8, QorSpace::s8),
                          align(new QorIconGlyph(kAssignmentIcon, 18, QorColors::primary()), Qt::AlignVCenter),
                          align(caption, Qt::AlignVCenter),
                          pill(QorColors::textMuted(), 0, QString::number(counts_.total) + QStringLiteral(" total"),
                               QStringLiteral("plane-total")),
                          pill(QorColors::warning(), 0, QString::number(counts_.open) + QStringLiteral(" open"),
                               QStringLiteral("plane-open")),
                          pill(QorColors::primary(), 0, QString::number(counts_.active) + QStringLiteral(" active"),
                               QStringLiteral("plane-active"))},
                     when(!counts_.projects.empty(), Wrap{std::move(chips)}.widget())}
                  .widget();
  }
  auto* panel = new QorTintedBox(content, {.fill = &QorColors::surface, .border = &QorColors::border, .radius = 12});
  // deleteLater() works only once control is back in the event loop, so the old body is taken out
  // of the layout and hidden now; otherwise both would be visible until then. On the first call
  // there is no old body.
  if (body_) {
    layout()->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = panel;
  layout()->addWidget(panel);
}

TicketPlaneBadge::TicketPlaneBadge(const FeedbackTicket& ticket, LinkOpener opener, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("ticket-plane-badge"));
  const std::optional<QString> key = ticket.planeKey();
  const std::optional<QUrl> url = ticket.planeUrl();
  const std::optional<QString> error = ticket.planeSyncError;
  if (!key && !error) {
    setFixedSize(0, 0);
    return;
  }
  // Calling an empty std::function throws, which openInPlane would report as a failed open, so a
  // missing opener is replaced here. The lambda is a coroutine only to fit the LinkOpener type.
  if (!opener) opener = [](QUrl address) -> QCoro::Task<bool> { co_return launchUrl(address); };
  std::vector<Item> pills{gap(QorSpace::s8, QorSpace::s4)};
  // The link needs both the key and an address to open; the error pill below does not depend on
  // either.
  if (key && url) {
    QWidget* link = pill(QorColors::accent(), kOpenIcon, *key, QStringLiteral("ticket-plane-link"), true);
    const QUrl address = *url;
    QPointer<QWidget> from(this);
    // The handler runs long after the constructor, when the ticket reference may be gone, so it
    // owns copies of the opener and the address.
    auto* tap = new TapTarget(link, [from, opener, address] { startDetached(openInPlane(from, opener, address)); });
    tap->setObjectName(QStringLiteral("ticket-plane-open"));
    setPlainToolTip(tap, QStringLiteral("Open ") + *key + QStringLiteral(" in Plane"));
    pills.push_back(tap);
  }
  if (error) {
    QWidget* sync = pill(QorColors::error(), kSyncProblemIcon, QStringLiteral("Sync error"),
                         QStringLiteral("ticket-plane-sync-error"));
    setPlainToolTip(sync, QStringLiteral("Plane sync failed: ") + *error +
                              QStringLiteral("\nIt retries on its own; the error clears on the next good sync."));
    pills.push_back(sync);
  }
  Wrap{std::move(pills)}.into(this);
}

SupportSyncBanner::SupportSyncBanner(const std::optional<SupportSyncStatus>& status, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("support-sync-banner"));
  // All three must hold for the strip to show: a status, an active poll and a last error. An error
  // left over from a poll that is now off stays hidden.
  if (!status || !status->pollActive || !status->lastPollError) {
    setFixedSize(0, 0);
    return;
  }
  QLabel* line = qorFlowLabel(QStringLiteral("Plane sync is failing — states changed in Plane are not coming back yet. "
                                             "Last error: ") +
                                  *status->lastPollError,
                              QorType::bodyStyle(QorColors::warning()), QStringLiteral("support-sync-banner-text"));
  // The icon sits at the top so that it stays beside the first line when the message wraps.
  QWidget* row = Row{gap(QorSpace::s8), align(new QorIconGlyph(kSyncProblemIcon, 18, QorColors::warning()), Qt::AlignTop),
                     grow(line)}
                     .widget();
  auto* strip = new QorTintedBox(row, {.fill = QorTintedBox::tint(&QorColors::warning, 0.12),
                                       .border = &QorColors::warning, .radius = 8});
  Column{padding(0), strip}.into(this);
}

}  // namespace qor
