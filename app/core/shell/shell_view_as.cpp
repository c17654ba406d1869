/*
 * Provides the two view-as controls: a toggle for the rider's view and a picker for a team's. Each
 * draws itself from shared state, the viewAsRider() notifier or the team context, and builds its
 * one child again when that state reports a change, so a tap changes the state and the face
 * follows. The team names live in one list shared by all pickers, which a picker's constructor
 * loads in the background if needed; the sheet shows what the list holds when it opens. Turning
 * the rider view on also ends a team view.
 */
#include "app/core/shell/shell_view_as.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/widgets/tap_target.h"
#include "lib/backend/backend_client.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kEye = 0xe8f4, kEyeOff = 0xe8f5, kGroups = 0xf233, kPerson = 0xe7fd, kDropDown = 0xe5c5,
                   kCheck = 0xe5ca;

// A rounded face in `tone`: a faint fill when `highlighted`, clear otherwise.
class ControlFace : public QWidget {
 public:
  // Both values are fixed for the life of the face; a change of state builds a new one. `tone`
  // colours only the fill here, while the icon and label get their colours from the caller.
  ControlFace(QColor tone, bool highlighted, QWidget* parent = nullptr)
      : QWidget(parent), tone_(tone), highlighted_(highlighted) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!highlighted_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = tone_;
    fill.setAlphaF(0.10);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
  }

 private:
  QColor tone_;
  bool highlighted_;
};

QLabel* plainLabel(const QString& text, const QorTextStyle& style) {
  auto* label = new ShellElidedLabel(text);
  style.applyTo(label);
  return label;
}

MaterialIconView* glyph(char16_t icon, QColor color, int size = 18) {
  auto* view = new MaterialIconView(icon, size, color);
  view->setFixedSize(size, size);
  return view;
}

// Replaces `slot`'s content with `body`.
void swapBody(QWidget* host, QPointer<QWidget>& slot, QWidget* body) {
  // A rebuild can be started by a tap on this very body, so it must not be deleted while its
  // callback is still running: deleteLater() waits for the event loop. Hiding it first takes it
  // out of the layout at once, so the old and new bodies do not share the space.
  if (slot) {
    slot->hide();
    slot->deleteLater();
  }
  slot = body;
  if (body) host->layout()->addWidget(body);
}

// A missing context counts as not staff. A true result therefore also means that the context has a
// value, which ViewAsTeamPicker::rebuild() relies on.
bool isLeagueStaffNow() {
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  return ctx && ctx->isLeagueStaff;
}

// `loading` keeps a second picker from starting another read while one is under way, and `loaded`
// keeps later pickers from reading again. A set `fetch` takes the place of the backend query.
struct TeamList {
  QList<ViewAsTeamPicker::Team> teams;
  bool loaded = false;
  bool loading = false;
  ViewAsTeamPicker::Fetch fetch;
};
// Created on first use and kept until the program ends, so references to it stay valid after the
// picker that took them is gone.
TeamList& teamList() {
  static TeamList list;
  return list;
}

QCoro::Task<QList<ViewAsTeamPicker::Team>> fetchTeams() {
  const auto result = co_await SupabaseService::client()
                          .from(QStringLiteral("teams"))
                          .select(QStringLiteral("id, name"))
                          .order(QStringLiteral("name"), backend::Order::Asc)
                          .execute();
  QList<ViewAsTeamPicker::Team> teams;
  for (const QJsonValue& row : result.rows()) {
    const QJsonObject o = row.toObject();
    const QString id = o.value(QStringLiteral("id")).toString();
    // An empty id is the sheet's answer for "no team", so a row without one must not enter the
    // list. QJsonValue::toString() converts strings only: a numeric id would come out empty and be
    // skipped too.
    if (!id.isEmpty()) teams.append({id, o.value(QStringLiteral("name")).toString()});
  }
  co_return teams;
}
}  // namespace

ViewAsRiderToggle::ViewAsRiderToggle(std::function<void(AppMode)> switchMode, std::function<void()> afterOn,
                                     int minimumHeight, QWidget* parent)
    : QWidget(parent), switchMode_(std::move(switchMode)), afterOn_(std::move(afterOn)) {
  setObjectName(QStringLiteral("view-as-rider"));
  // Must come before rebuild(), which reads the height back through minimumHeight() for the tap
  // target.
  setMinimumHeight(minimumHeight);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  connect(&viewAsRider(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void ViewAsRiderToggle::toggle() {
  const bool wasOn = viewAsRider().value();
  // The face is not touched here; the notifier's changed signal leads to rebuild().
  viewAsRider().setValue(!wasOn);
  // Turning the view off ends here: the mode stays as it is and an earlier team view is not
  // brought back. The steps below belong to turning it on.
  if (wasOn) return;
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  if (ctx && ctx->viewAsTeamId) TeamContextService::instance().clearViewAs();
  if (switchMode_) switchMode_(AppMode::manager);
  if (afterOn_) afterOn_();
}

void ViewAsRiderToggle::rebuild() {
  using namespace ui;
  const bool on = viewAsRider().value();
  const QColor tone = on ? QorColors::warning() : QorColors::textMuted();
  // The fill tone can be the warning colour in both states, since a face that is not highlighted
  // paints nothing.
  auto* face = new ControlFace(QorColors::warning(), on);
  Row{padding(12, 0, 12, 0), gap(10), glyph(on ? kEye : kEyeOff, tone),
      grow(plainLabel(on ? QStringLiteral("Viewing as Rider") : QStringLiteral("View as Rider"),
                      QorType::bodyStyle(QorColors::legible(tone), on ? 600 : 400)),
           1)}
      .into(face);
  QPointer<ViewAsRiderToggle> guard(this);
  auto* target = new TapTarget(face, [guard] {
    if (guard) guard->toggle();
  });
  target->setObjectName(QStringLiteral("view-as-rider-toggle"));
  target->setProperty("on", on);
  target->setFillsChild(true);
  target->setMinimumHeight(minimumHeight());
  swapBody(this, body_, target);
}

ViewAsTeamPicker::ViewAsTeamPicker(int minimumHeight, QWidget* parent)
    : QWidget(parent), minimumHeight_(minimumHeight) {
  setObjectName(QStringLiteral("view-as-team"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
  // A picker built during a running load, or after a successful one, starts no second read.
  if (!teamList().loaded && !teamList().loading) startDetached(loadTeams());
}

// Refers to the shared list itself, whose contents a finishing load replaces.
const QList<ViewAsTeamPicker::Team>& ViewAsTeamPicker::teams() {
  return teamList().teams;
}

void ViewAsTeamPicker::setFetchForTesting(Fetch fetch) {
  teamList().fetch = std::move(fetch);
}

// Keeps the fetch that was set; passing an empty one to setFetchForTesting() brings the backend
// query back.
void ViewAsTeamPicker::resetForTesting() {
  teamList().teams.clear();
  teamList().loaded = false;
  teamList().loading = false;
}

// Works on the shared list and no member of the picker, so the result is stored even if the picker
// is destroyed during the read.
QCoro::Task<> ViewAsTeamPicker::loadTeams() {
  TeamList& list = teamList();
  // Set before the first await, so a picker built while the read is suspended sees it.
  list.loading = true;
  try {
    // One task in a named variable: GCC 12 mishandles a conditional of tasks under co_await.
    QCoro::Task<QList<Team>> read = list.fetch ? list.fetch() : fetchTeams();
    QList<Team> teams = co_await std::move(read);
    list.teams = std::move(teams);
    list.loaded = true;
  } catch (const std::exception& e) {
    // The sheet then offers only the staff view.
    log("Shell", QStringLiteral("teams for view-as failed: %1").arg(QString::fromUtf8(e.what())));
  }
  // Reached after success and after a caught failure. A failure leaves `loaded` false, so the next
  // picker constructed tries again.
  list.loading = false;
}

void ViewAsTeamPicker::rebuild() {
  // Kept in a member because event() has to apply it again later.
  shown_ = isLeagueStaffNow();
  setShownInPlace(this, shown_);
  if (!shown_) {
    swapBody(this, body_, nullptr);
    return;
  }
  using namespace ui;
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  // The id decides whether a team is being viewed and the name is only for display: an id without
  // a name reads "Viewing: team".
  const std::optional<QString> viewed =
      ctx->viewAsTeamId ? std::optional<QString>(ctx->viewAsTeamName.value_or(QStringLiteral("team"))) : std::nullopt;
  const QColor tone = viewed ? QorColors::primary() : QorColors::textMuted();
  auto* face = new ControlFace(QorColors::primary(), viewed.has_value());
  auto* label =
      plainLabel(viewed ? QStringLiteral("Viewing: ") + *viewed : QStringLiteral("View as Team"),
                 QorType::bodyStyle(viewed ? QorColors::textPrimary() : QorColors::textMuted(), viewed ? 600 : 400));
  // Lets a long team name shrink with the row instead of forcing the sidebar or its menu wider.
  label->setMinimumWidth(0);
  Row{padding(12, 0, 8, 0), gap(10), glyph(kGroups, tone), grow(label, 1), glyph(kDropDown, QorColors::textMuted(), 20)}
      .into(face);
  QPointer<ViewAsTeamPicker> guard(this);
  auto* target = new TapTarget(face, [guard] {
    if (guard) guard->openSheet();
  });
  target->setObjectName(QStringLiteral("view-as-team-picker"));
  target->setFillsChild(true);
  target->setMinimumHeight(minimumHeight_);
  swapBody(this, body_, target);
}

bool ViewAsTeamPicker::event(QEvent* event) {
  // Qt hides a widget when setParent() moves it, so the wanted visibility is applied again after
  // each change of parent.
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, shown_);
  return QWidget::event(event);
}

QWidget* ViewAsTeamPicker::sheetBody(AdaptiveSheet* sheet) const {
  using namespace ui;
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  // With no context nothing counts as viewed, and the "Staff View" row carries the check.
  const std::optional<QString> viewedId = ctx ? ctx->viewAsTeamId : std::nullopt;
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(8, 0, 8, 8);
  col->setSpacing(0);
  auto* intro = new QLabel(QStringLiteral("Read any team's calendar and roster for moderation"));
  intro->setTextFormat(Qt::PlainText);
  QorType::captionStyle(QorColors::textSecondary()).applyTo(intro);
  intro->setWordWrap(true);
  intro->setContentsMargins(8, 0, 8, 8);
  col->addWidget(intro);
  auto row = [sheet](char16_t icon, const QString& text, bool checked, const QString& key, const QString& result) {
    auto* label = plainLabel(text, QorType::bodyStyle(QorColors::textPrimary(), checked ? 700 : 400));
    label->setMinimumWidth(0);
    // An unchecked row passes glyph 0, but the view keeps its fixed 20 px, so labels have the same
    // room in checked and unchecked rows.
    auto* face = Row{padding(12, 0, 12, 0), gap(12), glyph(icon, QorColors::textSecondary(), 20), grow(label, 1),
                     glyph(checked ? kCheck : char16_t(0), QorColors::primary(), 20)}
                     .widget();
    face->setMinimumHeight(48);
    auto* target = new TapTarget(face, [sheet, result] { sheet->close(result); });
    target->setObjectName(key);
    target->setProperty("checked", checked);
    target->setFillsChild(true);
    return target;
  };
  // Its result is an empty string, which openSheet() tells apart from a sheet closed without any
  // value.
  col->addWidget(
      row(kPerson, QStringLiteral("Staff View (no team)"), !viewedId, QStringLiteral("view-as-team-none"), QString()));
  auto* divider = new QWidget;
  divider->setObjectName(QStringLiteral("view-as-team-divider"));
  divider->setFixedHeight(9);
  col->addWidget(divider);
  for (const Team& team : teams())
    col->addWidget(row(kGroups, team.name, viewedId == team.id, QStringLiteral("view-as-team-") + team.id, team.id));
  return body;
}

void ViewAsTeamPicker::openSheet() {
  // The builder gets a guard, not `this`: if the picker is gone when the sheet asks for its body,
  // it receives an empty widget.
  QPointer<ViewAsTeamPicker> guard(this);
  AdaptiveSheet::show(
      this, [guard](AdaptiveSheet* sheet) -> QWidget* { return guard ? guard->sheetBody(sheet) : new QWidget; },
      {QStringLiteral("Inspect Team")},
      [](std::optional<QVariant> value) {
        // No value means that nothing was chosen, and the current view stays. An empty string is a
        // choice: it ends the team view.
        if (!value) return;
        const QString id = value->toString();
        if (id.isEmpty()) {
          TeamContextService::instance().clearViewAs();
          return;
        }
        // The sheet returns just the id, so the name is looked up again here; an id that is no
        // longer in the list changes nothing.
        for (const Team& team : teams())
          if (team.id == id) TeamContextService::instance().viewAsTeam(team.id, team.name);
      });
}

}  // namespace qor
