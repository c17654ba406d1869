#include "app/features/rider_cv/views/cv_body.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_stagger.h"
#include "app/core/widgets/rider_blocks/rider_capacities_block.h"
#include "app/core/widgets/specialty_badge.h"
#include "app/features/rider_cv/models/cv_parts.h"
#include "app/features/rider_cv/models/cv_texts.h"
#include "app/features/rider_cv/views/cv_career.h"
#include "app/features/rider_cv/views/cv_header.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "app/features/rider_cv/views/cv_results.h"
#include "app/features/rider_cv/views/cv_tenure.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <functional>

namespace qor {

namespace {

using Make = std::function<QWidget*()>;

enum class Sec { palmares, career, league, zrl, race, rating, training, contracts, form, trainingService };

struct Sections {
  QHash<int, Make> make;
  bool has(Sec s) const { return make.contains(int(s)); }
};

Sections sectionsOf(const RiderCv& cv) {
  Sections out;
  const CvAudience audience = cv.viewer.self || cv.viewer.staff ? CvAudience::riderAndStaff : CvAudience::everyone;
  const auto add = [&out](Sec s, Make m) { out.make.insert(int(s), std::move(m)); };
  if (!cv.trophies.isEmpty() || !cv.milestones.isEmpty())
    add(Sec::palmares, [&cv] {
      return cvSection(QStringLiteral("Palmarès"), cvPalmaresShelf(cv), CvAudience::everyone, QStringLiteral("cv-sec-palmares"));
    });
  if (!cv.timeline.isEmpty())
    add(Sec::career, [&cv] {
      return cvSection(QStringLiteral("Career"), cvCareerTimeline(cv.timeline), CvAudience::everyone,
                       QStringLiteral("cv-sec-timeline"));
    });
  if (!cv.league.isEmpty())
    add(Sec::league, [&cv] {
      return cvSection(QStringLiteral("League results"), new CvLeagueResults(cv.league), CvAudience::everyone,
                       QStringLiteral("cv-sec-league"));
    });
  if (cv.zrl || cv.totals.zrlRaces > 0)
    add(Sec::zrl, [&cv, audience] {
      return cvSection(QStringLiteral("ZRL results"), cvZrlResults(cvZrl(cv), cv.totals.zrlRaces),
                       cv.zrl ? audience : CvAudience::everyone, QStringLiteral("cv-sec-zrl"));
    });
  const bool knownSpecialty = cv.profile.specialty && riderSpecialtyFromSql(*cv.profile.specialty);
  if (cv.capacities || knownSpecialty)
    add(Sec::race, [&cv] {
      QWidget* content = cv.capacities ? static_cast<QWidget*>(new RiderCapacitiesBlock(*cv.capacities, 5))
                                       : ui::Row{SpecialtyBadge::fromSql(*cv.profile.specialty), ui::Stretch{}}.widget();
      return cvSection(QStringLiteral("How they race"), content, CvAudience::everyone, QStringLiteral("cv-sec-race"));
    });
  if (cv.rating)
    add(Sec::rating, [&cv, audience] {
      return cvSection(QStringLiteral("Rating · 12 months"), cvRatingChart(*cv.rating), audience, QStringLiteral("cv-sec-rating"));
    });
  if (cv.training)
    add(Sec::training, [&cv] {
      return cvSection(QStringLiteral("Training · 6 weeks"), cvTrainingSummary(*cv.training),
                       cv.viewer.self ? CvAudience::riderAndOfficers : CvAudience::riderAndStaff,
                       QStringLiteral("cv-sec-training"));
    });
  if (!cv.contracts.isEmpty())
    add(Sec::contracts, [&cv] {
      const QString note = cv.viewer.self
                               ? QStringLiteral("Only you (and league admins) see the salary and your ended contracts.")
                               : QStringLiteral("The salary and ended contracts are shown to league admins and the rider only.");
      return cvSection(QStringLiteral("Contracts"), cvContractHistory(cv.contracts, note), CvAudience::everyone,
                       QStringLiteral("cv-sec-contracts"));
    });
  return out;
}

// The form and training sections other areas make; null until installed.
std::vector<ui::Item> riderPieces(const RiderCv& cv) {
  std::vector<ui::Item> items;
  const RiderSectionArgs args{cv.riderId, cv.viewer.self};
  for (QWidget* piece : {makeRiderFormSection(args), makeRiderTrainingSection(args)}) {
    if (!piece) continue;
    items.push_back(ui::Item(piece));
    items.push_back(ui::Item(ui::Space{16}));
  }
  return items;
}

std::vector<ui::Item> column(const Sections& sections, std::initializer_list<Sec> order) {
  std::vector<ui::Item> items;
  for (Sec s : order) {
    if (!sections.has(s)) continue;
    items.push_back(ui::Item(sections.make.value(int(s))()));
    items.push_back(ui::Item(ui::Space{16}));
  }
  return items;
}

QWidget* entering(int index, QWidget* child) {
  return new QorStagger(index, child, QStringLiteral("cv-head"));
}

}  // namespace

CvBody::CvBody(RiderCv cv, QDateTime now, QWidget* parent) : QWidget(parent), cv_(std::move(cv)), now_(std::move(now)) {
  setObjectName(QStringLiteral("cv-body"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 16, 0, 16);
  box_->setSpacing(0);
  rebuild(false);
}

int CvBody::heightForWidth(int width) const {
  return box_->hasHeightForWidth() ? box_->heightForWidth(width) : sizeHint().height();
}

void CvBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool two = event->size().width() >= kTwoColumnWidth;
  if (two != twoColumns_) rebuild(two);
}

void CvBody::rebuild(bool twoColumns) {
  using namespace ui;
  twoColumns_ = twoColumns;
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  const Sections sections = sectionsOf(cv_);
  std::vector<Item> head;
  head.push_back(Item(entering(0, cvHeader(cv_))));
  head.push_back(Item(Space{16}));
  head.push_back(Item(entering(1, cvHeadline(cv_))));
  head.push_back(Item(Space{16}));
  head.push_back(Item(entering(2, cvMemberSinceSection(cv_, now_))));
  head.push_back(Item(Space{8}));
  head.push_back(Item(entering(3, cvAchievementsSection())));
  if (!cv_.timeline.isEmpty()) {
    head.push_back(Item(Space{8}));
    head.push_back(Item(entering(4, cvAnniversariesSection(cv_.timeline, now_))));
  }
  head.push_back(Item(Space{16}));
  if (sections.make.isEmpty()) {
    head.push_back(Item(cvFlow(QStringLiteral("This CV fills up as the rider races: teams, results and trophies show here."),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("cv-empty"))));
    head.push_back(Item(Space{16}));
  }
  QWidget* shown = nullptr;
  if (twoColumns) {
    std::vector<Item> right = column(sections, {Sec::palmares, Sec::race, Sec::rating, Sec::training});
    for (Item& piece : riderPieces(cv_)) right.push_back(std::move(piece));
    QWidget* left = Column{column(sections, {Sec::career, Sec::league, Sec::zrl, Sec::contracts}), Stretch{}}.widget();
    QWidget* rightColumn = Column{std::move(right), Stretch{}}.widget();
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rightColumn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget* columns = Row{gap(16), grow(align(left, Qt::AlignTop), 6), grow(align(rightColumn, Qt::AlignTop), 5)}.widget();
    columns->setObjectName(QStringLiteral("cv-two-columns"));
    // Any height the page is given beyond its content stays below it.
    shown = Column{std::move(head), columns, Stretch{}}.widget();
  } else {
    std::vector<Item> items = column(sections, {Sec::palmares, Sec::career, Sec::league, Sec::zrl, Sec::rating, Sec::race,
                                                Sec::training});
    for (Item& piece : riderPieces(cv_)) items.push_back(std::move(piece));
    for (Item& item : column(sections, {Sec::contracts})) items.push_back(std::move(item));
    shown = Column{std::move(head), std::move(items), Stretch{}}.widget();
    shown->setObjectName(QStringLiteral("cv-one-column"));
  }
  if (twoColumns) shown->setObjectName(QStringLiteral("cv-layout"));
  box_->addWidget(shown);
  shown_ = shown;
  built_ = true;
}

}  // namespace qor
