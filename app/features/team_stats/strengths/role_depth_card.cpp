/*
 * Builds the role depth card and opens the recruiting page from it. The card's constructor turns
 * each coverage entry into a row, and each row hands its dot counts to a small view that paints
 * them. Colours for the verdict pill come from the verdict's tone through a callable. The
 * recruiting location is fixed at construction from the scope's query, and a click starts a
 * detached coroutine that looks up the router and pushes that location.
 */
#include "app/features/team_stats/strengths/role_depth_card.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/base/unhandled.h"
#include "lib/base/log.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QSizePolicy>

namespace qor {

namespace {

constexpr int kDot = 10;
constexpr int kDotGap = 4;
constexpr char16_t kRecruitIcon = 0xe7fe;  // person_add

// Runs detached from the click, so both arguments are taken by value: the coroutine owns its
// string, and the QPointer turns null if the widget is destroyed first. Exceptions are logged here
// because no caller awaits the result.
QCoro::Task<> openLocation(QPointer<QWidget> from, QString location) {
  try {
    routing::Router* router = from ? routing::Router::of(from) : nullptr;
    if (!router) co_return;
    QCoro::Task<QVariant> push = router->push(std::move(location));
    co_await std::move(push);
  } catch (const std::exception& e) {
    log(u"TeamStats", QStringLiteral("could not open recruiting: ") + QString::fromUtf8(e.what()));
  }
}

QColor verdictColor(RoleVerdict verdict) {
  switch (roleVerdictTone(verdict)) {
    case RoleVerdictTone::success:
      return QorColors::success();
    case RoleVerdictTone::warning:
      return QorColors::warning();
    case RoleVerdictTone::error:
      return QorColors::error();
  }
  // A tone outside the three cases falls back to the neutral text colour, which also gives the
  // function a return on every path.
  return QorColors::textSecondary();
}

// Returns a callable instead of a colour, so QorColors is asked again on each call and no colour
// is frozen at construction.
TaColor verdictSource(RoleVerdict verdict) {
  return [verdict] { return verdictColor(verdict); };
}

// One entry of the key: a dot of the given depth kind and its word.
QWidget* keyEntry(RoleDepthDots dots, const QString& text) {
  using namespace ui;
  auto* dot = new RoleDepthDotsView(dots);
  return Row{gap(QorSpace::s4), dot, qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary(), 500))}.widget(nullptr);
}

QWidget* roleRow(const RoleDepth& depth) {
  using namespace ui;
  const SquadRoleIcon icon = squadRoleIcon(depth.role);
  auto* glyph = new QorIconGlyph(icon.codePoint, 18, QorColors::textSecondary());
  QLabel* label = qorPlainLabel(squadRoleLabel(depth.role), QorType::bodyStyle(std::nullopt, 600));
  // A shared minimum width starts the verdict pills at the same x in each row, as long as no label
  // is wider than 96.
  label->setMinimumWidth(96);
  auto* pill = new TaPill(roleVerdictLabel(depth.verdict()), verdictSource(depth.verdict()));
  auto* dots = new RoleDepthDotsView(roleDepthDots(depth));
  QLabel* names = qorFlowLabel(depth.namesLine(), QorType::captionStyle(QorColors::textSecondary()),
                               QStringLiteral("role-depth-names"));
  // The second line is indented by 26, the glyph's 18 plus the gap of 8, so the names start under
  // the role label.
  auto* row = Column{gap(QorSpace::s4),
                     Row{gap(QorSpace::s8), glyph, label, pill, Stretch{}, dots},
                     Row{Space{26}, grow(names)}}
                  .widget(nullptr);
  row->setObjectName(QStringLiteral("role-depth-") + squadRoleKey(depth.role));
  return row;
}

}  // namespace

RoleDepthDotsView::RoleDepthDotsView(RoleDepthDots dots, QWidget* parent) : QWidget(parent), dots_(dots) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RoleDepthDotsView::sizeHint() const {
  // Treating zero dots as one keeps the width positive: 0 dots would otherwise give -4. Four dots
  // need 4 * 10 + 3 * 4 = 52.
  const int n = std::max(1, dots_.total);
  return {n * kDot + (n - 1) * kDotGap, kDot};
}

void RoleDepthDotsView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double y = (height() - kDot) / 2.0;
  for (int i = 0; i < dots_.total; ++i) {
    // The inset of 0.75 is half the 1.5 pen, so a ring's stroke stays inside its 10 px cell. Dot 1
    // starts at 14 and its rectangle at 14.75.
    const QRectF r(i * (kDot + kDotGap) + 0.75, y + 0.75, kDot - 1.5, kDot - 1.5);
    // The kinds are laid out in runs from the left. With 2 filled, 1 back-up and 4 in total, dots
    // 0 and 1 are solid, 2 is a primary ring and 3 a faint one.
    if (i < dots_.filled) {
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::primary());
    } else if (i < dots_.filled + dots_.backUps) {
      p.setPen(QPen(QorColors::primary(), 1.5));
      p.setBrush(Qt::NoBrush);
    } else {
      p.setPen(QPen(QorColors::border(), 1.5));
      p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(r);
  }
}

RoleDepthCard::RoleDepthCard(const TeamStatsScope& scope, QList<RoleDepth> coverage, int rosterCount, bool staff,
                             QWidget* parent)
    : QWidget(parent), recruiting_(QStringLiteral("/team-stats/recruiting") + scope.query()) {
  using namespace ui;
  setObjectName(QStringLiteral("role-depth-card"));
  QLabel* heading = qorPlainLabel(QStringLiteral("Role depth"), QorType::headingStyle(), QStringLiteral("role-depth-heading"));
  QWidget* key = Row{gap(QorSpace::s12), keyEntry({1, 0, 1}, QStringLiteral("First choice")),
                     keyEntry({0, 1, 1}, QStringLiteral("Back-up")), Stretch{}}
                     .widget(nullptr);
  QLabel* lineUp = qorFlowLabel(QStringLiteral("A ZRL line-up is 5 riders. Two per key role means one can miss a Tuesday."),
                                QorType::captionStyle(QorColors::textSecondary()));
  std::vector<Item> rows;
  for (const RoleDepth& depth : coverage) rows.push_back(roleRow(depth));
  QLabel* next = qorFlowLabel(roleDepthNextStep(coverage, scope.squad.has_value(), rosterCount),
                              QorType::bodyStyle(), QStringLiteral("role-depth-next"));
  QWidget* action = nullptr;
  // The action stays null when recruiting is not offered, and the layout below tests for that
  // before placing it.
  if (roleDepthOffersRecruiting(coverage, staff)) {
    // The click handler holds a guarded pointer and its own copy of the location, so it reads no
    // member of the card when it runs.
    QPointer<QWidget> self(this);
    const QString location = recruiting_;
    action = new TaAction(QStringLiteral("Recruiting ideas"), kRecruitIcon,
                          [self, location] { startDetached(openLocation(self, location)); }, false,
                          QStringLiteral("role-depth-recruiting"));
  }
  auto* content = Column{gap(QorSpace::s12), heading, key, lineUp, Column{gap(QorSpace::s12), rows}, next,
                         when(action != nullptr, align(action, Qt::AlignLeft))}
                      .widget(nullptr);
  auto* card = new TaCard(content);
  Column{card}.into(this);
}

}  // namespace qor
