/*
 * Lets an admin find users and teams by text and open the detail sheet of a match. The button or
 * Return starts a detached search, which asks the service for users and then for teams, stores the
 * outcome in the card's fields and has the rows rebuilt from them. Users are matched by the
 * service, while teams are filtered here from the list it returns. Each start raises a generation
 * number, and an answer that carries an older number is dropped, so a slow reply cannot replace a
 * newer one.
 */
#include "app/features/admin/views/admin_lookup_card.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_row_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/admin/views/admin_sheet_parts.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr int kTeamsShown = 20;
}

// Spaces around the query are ignored, and a blank query matches every team. The input order is
// kept; a team without a tag is judged by its name alone.
QList<AdminTeamRow> adminTeamsMatching(const QList<AdminTeamRow>& teams, const QString& query) {
  const QString q = query.trimmed();
  QList<AdminTeamRow> out;
  for (const AdminTeamRow& t : teams)
    if (q.isEmpty() || t.name.contains(q, Qt::CaseInsensitive) || (t.tag && t.tag->contains(q, Qt::CaseInsensitive)))
      out.append(t);
  return out;
}

AdminLookupCard::AdminLookupCard(QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("admin-lookup-card"));
  auto* title = adminLine(QStringLiteral("Find a user or team"), QorType::font(15, 700), &QorColors::textPrimary,
                          QStringLiteral("admin-lookup-title"));
  query_ = new QLineEdit;
  query_->setObjectName(QStringLiteral("admin-lookup-query"));
  query_->setPlaceholderText(QStringLiteral("Name, e-mail or team"));
  query_->setAccessibleName(QStringLiteral("Find a user or team"));
  auto* go = qorButton(QStringLiteral("Find"), QStringLiteral("admin-lookup-go"), QorButtonKind::filled);
  QPointer<AdminLookupCard> self(this);
  auto start = [self] {
    if (!self) return;
    // The number is raised in the same call that hands it over, so each start outdates all earlier
    // searches, even for the same text. The text is copied too; typing on does not change a
    // running search.
    startDetached(search(self, self->query_->text(), ++self->generation_));
  };
  connect(go, &QPushButton::clicked, this, start);
  connect(query_, &QLineEdit::returnPressed, this, start);
  auto* row = new QWidget;
  Row{gap(QorSpace::s8), grow(query_), go}.into(row);
  resultsBox_ = new QWidget;
  results_ = new QVBoxLayout(resultsBox_);
  results_->setContentsMargins(0, 0, 0, 0);
  results_->setSpacing(QorSpace::s4);
  Column{padding(QorSpace::s16), gap(QorSpace::s8), title, row, resultsBox_}.into(this);
}

void AdminLookupCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // Half a pixel inwards, the 1 px outline covers whole pixels and is not cut off at the widget's
  // edge.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surface());
  p.setPen(QPen(QorColors::border(), 1));
  p.drawPath(path);
}

QCoro::Task<> AdminLookupCard::search(QPointer<AdminLookupCard> self, QString query, int generation) {
  if (!self) co_return;
  self->searching_ = true;
  Settled<QList<AdminUserRow>> users = co_await settle(AdminService::instance().searchUsers(query));
  Settled<QList<AdminTeamRow>> teams;
  // Teams are asked for only after the users came. When the users failed, `teams` holds neither
  // value nor failure, so it must not be read before the failure test below.
  if (!users.failure) teams = co_await settle(AdminService::instance().searchTeams());
  // An outdated search leaves here without clearing searching_, which therefore stays true until
  // the newest search has ended.
  if (!self || generation != self->generation_) co_return;
  self->searching_ = false;
  self->searched_ = true;
  const std::exception_ptr failure = users.failure ? users.failure : teams.failure;
  if (failure) {
    // What was found before stays; the failure says why nothing new came.
    self->error_ = QStringLiteral("Search failed: ") + friendlyErrorText(failure);
  } else {
    self->error_.reset();
    self->users_ = *users.value;
    // Filtered first and cut afterwards: with 35 matches the first 20 show, and a match late in
    // the service's list is not lost to the limit.
    self->teams_ = adminTeamsMatching(*teams.value, query).mid(0, kTeamsShown);
  }
  self->showResults();
  // Sent after the rows are rebuilt, for failures as well, but not for a search that was
  // overtaken.
  Q_EMIT self->searched();
}

void AdminLookupCard::showResults() {
  while (QLayoutItem* item = results_->takeAt(0)) {
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  QPointer<AdminLookupCard> self(this);
  if (error_)
    results_->addWidget(qorFlowLabel(*error_, QorType::bodyStyle(QorColors::error()), QStringLiteral("admin-lookup-error")));
  // Needs a finished search, so a fresh card stays blank, and no error, so a failed first search
  // does not claim that nothing exists.
  if (searched_ && users_.isEmpty() && teams_.isEmpty() && !error_)
    results_->addWidget(adminLine(QStringLiteral("Nothing found."), QorType::font(13), &QorColors::textMuted,
                                  QStringLiteral("admin-lookup-empty")));
  for (const AdminUserRow& u : users_) {
    // Missing parts leave no separator behind: a user with neither name nor e-mail but with a team
    // reads "— · Team".
    QString text = u.displayName.isEmpty() ? QStringLiteral("—") : u.displayName;
    if (u.email) text += QStringLiteral(" · ") + *u.email;
    if (u.teamName) text += QStringLiteral(" · ") + *u.teamName;
    if (u.banned) text += QStringLiteral(" · banned");
    auto* b =
        new QorRowButton(text, QStringLiteral("admin-lookup-user-") + u.riderId, QorButtonTone::accent, u'\ue7fd');
    // Copied for the click handler, because `u` refers into users_, which the next successful
    // search replaces.
    const AdminUserRow row = u;
    connect(b, &QPushButton::clicked, this, [self, row] {
      if (self) startDetached(UserDetailSheet::show(self, row));
    });
    results_->addWidget(b);
  }
  for (const AdminTeamRow& t : teams_) {
    QString text = t.name;
    if (t.tag) text += QStringLiteral(" [") + *t.tag + QLatin1Char(']');
    if (t.divisionName) text += QStringLiteral(" · ") + *t.divisionName;
    auto* b = new QorRowButton(text, QStringLiteral("admin-lookup-team-") + t.id, QorButtonTone::accent, u'\ue7ef');
    const AdminTeamRow row = t;
    connect(b, &QPushButton::clicked, this, [self, row] {
      if (self) startDetached(TeamDetailSheet::show(self, row));
    });
    results_->addWidget(b);
  }
}

}  // namespace qor
