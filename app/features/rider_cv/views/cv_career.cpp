#include "app/features/rider_cv/views/cv_career.h"

#include "app/core/honours/trophy_art.h"
#include "app/core/honours/trophy_cabinet_view.h"
#include "app/core/honours/trophy_plinth.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/rider_cv/models/cv_parts.h"
#include "app/features/rider_cv/models/cv_texts.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

// One stint: the rail on the left (a line above the dot, the dot, a line
// filling the rest of the row), the stint's lines beside it.
class CvStintRow : public QWidget {
 public:
  CvStintRow(const CvStint& stint, bool first, bool last, QWidget* content)
      : current_(stint.current), first_(first), last_(last) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(32, 0, 0, last ? 0 : 16);
    box->addWidget(content);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cx = 12;
    if (!first_) p.fillRect(QRectF(cx - 1, 0, 2, 12), QorColors::borderSubtle());
    if (!last_) p.fillRect(QRectF(cx - 1, 26, 2, height() - 26), QorColors::borderSubtle());
    p.setBrush(current_ ? QorColors::accent() : QorColors::surface());
    p.setPen(QPen(current_ ? QorColors::accent() : QorColors::textMuted(), 2));
    p.drawEllipse(QRectF(cx - 6, 13, 12, 12));
  }

 private:
  bool current_;
  bool first_;
  bool last_;
};

QString roleTagText(const CvRole& r) {
  QString text = r.label();
  if (!r.fromAt) return text;
  const QString from = cvMonth(*r.fromAt);
  text += QStringLiteral(" · ") + from;
  if (!r.toAt)
    text += QStringLiteral(" – now");
  else if (cvMonth(*r.toAt) != from)
    text += QStringLiteral(" – ") + cvMonth(*r.toAt);
  return text;
}

QString stintLine(const CvStint& s) {
  QStringList period;
  if (s.joinedAt) period << cvMonth(*s.joinedAt);
  if (s.current)
    period << QStringLiteral("now");
  else if (s.leftAt)
    period << cvMonth(*s.leftAt);
  QStringList parts;
  if (!period.isEmpty()) parts << period.join(QStringLiteral(" – "));
  if (s.current)
    parts << QStringLiteral("Current team");
  else if (const std::optional<QString> end = s.endLabel())
    parts << *end;
  return parts.join(QStringLiteral(" · "));
}

QWidget* stintContent(const CvStint& s) {
  using namespace ui;
  auto* badge = new TeamBadge(cvTeamIdentity(s.team), TeamBadgeSize::s);
  QWidget* name = cvText(s.team.name, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("cv-stint-name"), 2);
  std::vector<Item> items;
  items.push_back(Item(Row{gap(8), badge, grow(name)}));
  items.push_back(Item(Space{4}));
  items.push_back(Item(cvFlow(stintLine(s), QorType::captionStyle(s.current ? QorColors::accent() : QorColors::textSecondary()),
                              QStringLiteral("cv-stint-line"))));
  std::vector<Item> tags;
  for (const QString& season : s.seasons) tags.push_back(Item(cvChip({season, std::nullopt, false, false, {}})));
  if (s.raceRole)
    tags.push_back(Item(cvChip({cvRaceRoleLabel(*s.raceRole), cvicon::bike, false, false, QStringLiteral("cv-stint-race-role")})));
  for (const CvRole& r : s.roles)
    tags.push_back(Item(cvChip({roleTagText(r), cvicon::shield, !r.toAt.has_value(), false, QStringLiteral("cv-stint-role")})));
  if (!tags.empty()) {
    items.push_back(Item(Space{4}));
    items.push_back(Item(Wrap{gap(4, 4), std::move(tags)}));
  }
  return Column{std::move(items)}.widget();
}

QString dayOrNothing(const char* word, const std::optional<QDateTime>& when) {
  return when ? QString::fromLatin1(word) + formatDate(*when) : QString();
}

QWidget* contractRow(const CvContract& c) {
  using namespace ui;
  auto* badge = new TeamBadge(cvTeamIdentity(c.club), TeamBadgeSize::s);
  QStringList parts{cvContractStatusLabel(c.status)};
  if (c.signedAt) parts << dayOrNothing("signed ", c.signedAt);
  if (c.endedAt) parts << dayOrNothing("ended ", c.endedAt);
  if (c.seasonsTotal)
    parts << QString::number(*c.seasonsTotal) + (*c.seasonsTotal == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  const bool active = c.status == u"active";
  QWidget* lines =
      Column{gap(2), cvText(c.club.name, QorTextStyle{QorType::font(14, 600), QorColors::textPrimary(), {}}, QStringLiteral("cv-contract-club")),
             cvFlow(parts.join(QStringLiteral(" · ")),
                    QorTextStyle{QorType::font(12, 600), active ? QorColors::success() : QorColors::textSecondary(), {}},
                    QStringLiteral("cv-contract-line"))}
          .widget();
  std::vector<Item> salary;
  if (c.salary) {
    auto* amount = qorPlainLabel(formatCredits(double(*c.salary)) + QStringLiteral(" / season"),
                                 QorTextStyle{QorType::font(12, 700), QorColors::textPrimary(), {}},
                                 QStringLiteral("cv-salary-") + c.club.keyPart());
    salary.push_back(Item(align(amount, Qt::AlignTop)));
  }
  QWidget* row = Row{padding(0, 4, 0, 4), gap(8), align(badge, Qt::AlignTop), grow(lines), std::move(salary)}.widget();
  row->setObjectName(QStringLiteral("cv-contract-") + c.club.keyPart());
  return row;
}

// A team honour as a small pin: the trophy drawn 40 by 48, named in its tooltip.
class CvHonourPin : public QWidget {
 public:
  explicit CvHonourPin(Trophy trophy) : trophy_(std::move(trophy)) {
    setObjectName(QStringLiteral("rider-team-honour"));
    setFixedSize(40, 48);
    QStringList tip{trophy_.title};
    if (trophy_.teamName) tip << *trophy_.teamName;
    if (trophy_.season) tip << *trophy_.season;
    setPlainToolTip(this, tip.join(QStringLiteral(" · ")));
    setAccessibleName(tip.join(QStringLiteral(" · ")));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTrophyArt(p, QRectF(rect()), trophy_, QorColors::accent());
  }

 private:
  Trophy trophy_;
};

}  // namespace

QWidget* cvCareerTimeline(const QList<CvStint>& timeline) {
  using namespace ui;
  if (timeline.isEmpty())
    return qorPlainLabel(QStringLiteral("No teams yet."), QorType::bodyStyle(QorColors::textMuted()),
                         QStringLiteral("cv-timeline-empty"));
  std::vector<Item> rows;
  for (qsizetype i = 0; i < timeline.size(); ++i) {
    auto* row = new CvStintRow(timeline[i], i == 0, i == timeline.size() - 1, stintContent(timeline[i]));
    row->setObjectName(QStringLiteral("cv-stint-") + timeline[i].team.keyPart());
    rows.push_back(Item(row));
  }
  QWidget* column = Column{std::move(rows)}.widget();
  column->setObjectName(QStringLiteral("cv-timeline"));
  return column;
}

QWidget* cvContractHistory(const QList<CvContract>& contracts, const QString& privacyNote) {
  using namespace ui;
  if (contracts.isEmpty())
    return qorPlainLabel(QStringLiteral("No contracts yet."), QorType::bodyStyle(QorColors::textMuted()),
                         QStringLiteral("cv-contracts-empty"));
  std::vector<Item> rows;
  bool anySalary = false;
  for (const CvContract& c : contracts) {
    rows.push_back(Item(contractRow(c)));
    anySalary = anySalary || c.salary.has_value();
  }
  if (anySalary) {
    rows.push_back(Item(Space{4}));
    QWidget* note = cvLockNote(privacyNote, QStringLiteral("cv-contracts-note-text"));
    note->setObjectName(QStringLiteral("cv-contracts-note"));
    rows.push_back(Item(note));
  }
  QWidget* column = Column{std::move(rows)}.widget();
  column->setObjectName(QStringLiteral("cv-contracts"));
  return column;
}

QWidget* cvPalmaresShelf(const RiderCv& cv) {
  using namespace ui;
  const QString name = cv.profile.displayName.trimmed();
  const QList<Trophy> won = cvWonTrophies(cv);
  QList<Trophy> honours;
  QHash<QString, QStringList> winners;
  for (const Trophy& t : won)
    if (!name.isEmpty()) winners.insert(t.id, QStringList{name});
  for (const Trophy& t : cvShownTrophies(cv))
    if (!cv.wonTrophyIds.contains(t.id)) honours.append(t);
  std::vector<Item> items;
  if (!won.isEmpty()) {
    TrophyCabinetInputs in;
    in.trophies = won;
    in.plinth = QorColors::accent();
    in.winners = winners;
    in.riderCabinet = true;
    auto* cabinet = new TrophyCabinetView(std::move(in));
    cabinet->setObjectName(QStringLiteral("rider-trophy-cabinet"));
    items.push_back(Item(cabinet));
  }
  if (!honours.isEmpty()) {
    if (!won.isEmpty()) items.push_back(Item(Space{16}));
    items.push_back(Item(qorPlainLabel(QStringLiteral("TEAM HONOURS"), QorType::captionStyle(QorColors::textMuted(), 800, 1.2),
                                       QStringLiteral("rider-team-honours-title"))));
    items.push_back(Item(Space{8}));
    QWidget* pins = Wrap{gap(8, 8), each(honours, [](const Trophy& t) { return new CvHonourPin(t); })}.widget();
    pins->setObjectName(QStringLiteral("rider-team-honours"));
    items.push_back(Item(pins));
  }
  if (won.isEmpty() && honours.isEmpty())
    items.push_back(Item(cvFlow(QStringLiteral("No trophies yet. Their wins and the team honours they race for show here."),
                                QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("rider-trophies-empty"))));
  if (!cv.milestones.isEmpty()) {
    items.push_back(Item(Space{16}));
    items.push_back(Item(qorPlainLabel(QStringLiteral("MILESTONES"), QorType::captionStyle(QorColors::textPrimary(), 800, 1.2),
                                       QStringLiteral("cv-milestones-title"))));
    items.push_back(Item(Space{4}));
    std::vector<Item> chips;
    for (const CvMilestone& m : cv.milestones) {
      auto* star = new QorIconGlyph(cvicon::star, 14, QorColors::warning());
      auto* label = qorPlainLabel(m.label(), QorTextStyle{QorType::font(12, 600), QorColors::textPrimary(), {}},
                                  QStringLiteral("cv-milestone-label"));
      CvPanel::Look look{[] { return QorColors::surfaceLight(); }, {}, [] { return QorColors::borderSubtle(); }, 12, 1};
      auto* chip = new CvPanel(look, Row{gap(4), star, label}.widget(), QMargins(8, 4, 8, 4));
      chip->setObjectName(QStringLiteral("cv-milestone-") + m.key);
      setPlainToolTip(chip, m.achievedAt ? formatDate(*m.achievedAt) : m.label());
      chips.push_back(Item(chip));
    }
    QWidget* wrap = Wrap{gap(8, 8), std::move(chips)}.widget();
    wrap->setObjectName(QStringLiteral("cv-milestones"));
    items.push_back(Item(wrap));
  }
  QWidget* column = Column{std::move(items)}.widget();
  column->setObjectName(QStringLiteral("cv-palmares"));
  return column;
}

}  // namespace qor
