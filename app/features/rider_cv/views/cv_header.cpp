#include "app/features/rider_cv/views/cv_header.h"

#include "app/core/moderation/report_route.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/specialty_badge.h"
#include "app/features/rider_cv/models/cv_parts.h"
#include "app/features/rider_cv/models/cv_texts.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "lib/base/checked_number.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>

#include <cmath>

namespace qor {

namespace {

// A number over its label, read as one ("12 Stages").
QWidget* figure(const QString& value, const QString& label, int labelSize, int labelWeight, const QColor& labelColour,
                const QString& key) {
  using namespace ui;
  QFont big = QorType::font(18, 800);
  auto* number = new QLabel(value);
  number->setTextFormat(Qt::PlainText);
  number->setObjectName(key + QStringLiteral("-value"));
  QorTextStyle{big, QorColors::textPrimary(), {}}.applyTo(number);
  number->setAlignment(Qt::AlignHCenter);
  number->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // One line, centred, never widening its column.
  auto* caption = new QLabel(label);
  caption->setTextFormat(Qt::PlainText);
  caption->setObjectName(key + QStringLiteral("-label"));
  QorTextStyle{QorType::font(labelSize, labelWeight), labelColour, {}}.applyTo(caption);
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QWidget* column = Column{gap(2), number, caption, Stretch{}}.widget();
  column->setObjectName(key);
  column->setAccessibleName(value + QLatin1Char(' ') + label);
  column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return column;
}

QWidget* totalsRow(const CvTotals& t) {
  using namespace ui;
  const QList<std::pair<qint64, QString>> items{{t.stages, QStringLiteral("Stages")},
                                                 {t.wins, QStringLiteral("Wins")},
                                                 {t.podiums, QStringLiteral("Podiums")},
                                                 {t.jerseyDays, QStringLiteral("Jersey days")},
                                                 {t.zrlRaces, QStringLiteral("ZRL races")}};
  std::vector<Item> columns;
  int i = 0;
  for (const auto& [n, label] : items)
    columns.push_back(grow(figure(QString::number(n), label, 12, 600, QorColors::textMuted(),
                                  QStringLiteral("cv-total-%1").arg(i++)),
                           1));
  QWidget* row = Row{gap(4), std::move(columns)}.widget();
  row->setObjectName(QStringLiteral("cv-totals"));
  return row;
}

QWidget* pills(const RiderCv& cv, const std::optional<RiderZwiftData>& zwift) {
  using namespace ui;
  std::vector<Item> chips;
  if (cv.profile.specialty && riderSpecialtyFromSql(*cv.profile.specialty))
    chips.push_back(Item(SpecialtyBadge::fromSql(*cv.profile.specialty)));
  if (zwift && zwift->zpCategory)
    chips.push_back(Item(cvChip({QStringLiteral("Category ") + *zwift->zpCategory, std::nullopt, true, true,
                            QStringLiteral("cv-category")})));
  if (zwift && zwift->velo) {
    QString text = QStringLiteral("vELO ") + QString::number(std::llround(*zwift->velo));
    if (zwift->veloCategory) text += QStringLiteral(" · ") + *zwift->veloCategory;
    chips.push_back(Item(cvChip({text, std::nullopt, false, true, QStringLiteral("cv-velo")})));
  }
  if (cv.profile.location)
    chips.push_back(Item(cvChip({*cv.profile.location, cvicon::place, false, true, QStringLiteral("cv-location")})));
  if (cv.profile.riderSince)
    chips.push_back(Item(cvChip({QStringLiteral("Rider since ") + cvMonth(*cv.profile.riderSince), cvicon::flag, false, true,
                            QStringLiteral("cv-rider-since")})));
  QWidget* box = ui::Wrap{ui::gap(8, 8), std::move(chips)}.widget();
  box->setObjectName(QStringLiteral("cv-pills"));
  return box;
}

}  // namespace

QWidget* cvHeader(const RiderCv& cv) {
  using namespace ui;
  const CvProfile& p = cv.profile;
  auto* avatar = new AvatarCircle(p.avatarUrl.value_or(QString()), p.displayName, cv.riderId, 72);
  PersonRef person{cv.riderId, p.displayName, p.avatarUrl.value_or(QString()), p.team ? p.team->name : QString(), {}};
  auto* tap = new PersonTap(person, avatar, true, false);
  tap->setObjectName(QStringLiteral("cv-avatar"));

  QWidget* name = cvText(p.displayName, QorType::titleStyle(), QStringLiteral("cv-name"), 2);
  name->setAccessibleName(p.displayName);
  QWidget* team = nullptr;
  if (p.team) {
    auto* badge = new TeamBadge(cvTeamIdentity(*p.team), TeamBadgeSize::s);
    QWidget* teamName = cvText(p.team->name, QorType::bodyStyle(QorColors::textSecondary(), 600), QStringLiteral("cv-team"));
    team = Row{gap(8), badge, grow(teamName)}.widget();
  } else {
    team = cvText(QStringLiteral("No team right now"), QorType::bodyStyle(QorColors::textMuted()),
                  QStringLiteral("cv-no-team"));
  }
  QWidget* who = Column{gap(4), name, team}.widget();

  const std::optional<RiderZwiftData> zwift = cvZwift(cv);
  std::vector<Item> power;
  if (zwift)
    if (const std::optional<QString> line = zwift->powerLine()) {
      power.push_back(Item(Space{8}));
      QWidget* row = cvLockNote(*line + QStringLiteral(" · only the rider and their team staff see this"),
                                QStringLiteral("cv-power-text"));
      row->setObjectName(QStringLiteral("cv-power"));
      power.push_back(Item(row));
    }

  QWidget* column = Column{Row{gap(16), align(tap, Qt::AlignTop), grow(align(who, Qt::AlignVCenter))},
                           Space{16},
                           pills(cv, zwift),
                           std::move(power),
                           Space{16},
                           totalsRow(cv.totals)}
                        .widget();
  CvPanel::Look look{[] { return QorColors::surfaceLight(); }, [] { return qorWithOpacity(QorColors::surface(), 0.6); },
                     [] { return QorColors::borderSubtle(); }, 12, 1};
  auto* card = new CvPanel(look, column, QMargins(16, 16, 16, 16));
  card->setObjectName(QStringLiteral("cv-header"));
  return card;
}

QWidget* cvHeadline(const RiderCv& cv) {
  using namespace ui;
  std::vector<Item> tiles;
  const auto tile = [&tiles](const QString& value, const QString& label, const QString& id) {
    tiles.push_back(grow(figure(value, label, 14, 400, QorColors::textSecondary(), QStringLiteral("cv-headline-") + id), 1));
  };
  tile(QString::number(cvLeagueSeasons(cv)), QStringLiteral("League seasons"), QStringLiteral("seasons"));
  // Saturating: the counts come from outside, and a record can be made by hand.
  tile(QString::number(saturatingAdd(cv.totals.stages, cv.totals.zrlRaces)), QStringLiteral("races"),
       QStringLiteral("races"));
  if (const std::optional<qint64> best = cvBestFinish(cv)) tile(ordinal(*best), QStringLiteral("best finish"), QStringLiteral("best"));
  // Every trophy his palmarès shows: his own and his teams' honours.
  tile(QString::number(cvShownTrophies(cv).size()), QStringLiteral("trophies"), QStringLiteral("trophies"));
  QWidget* row = Row{gap(4), std::move(tiles)}.widget();
  CvPanel::Look look{[] { return QorColors::cardBg(); }, {}, [] { return QorColors::accentBorder(); }, 16, 1};
  auto* card = new CvPanel(look, row, QMargins(8, 16, 8, 16));
  card->setObjectName(QStringLiteral("cv-headline"));
  return card;
}

}  // namespace qor
