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

namespace qor {

namespace {

enum class Sec { palmares, career, league, zrl, race, rating, training, contracts };

// The CV's own sections that apply, made once, by their kind.
QHash<int, QWidget*> sectionsOf(const RiderCv& cv) {
  QHash<int, QWidget*> out;
  const CvAudience audience = cv.viewer.self || cv.viewer.staff ? CvAudience::riderAndStaff : CvAudience::everyone;
  const auto add = [&out](Sec s, QWidget* section) { out.insert(int(s), section); };
  if (!cv.trophies.isEmpty() || !cv.milestones.isEmpty())
    add(Sec::palmares, cvSection(QStringLiteral("Palmarès"), cvPalmaresShelf(cv), CvAudience::everyone,
                                 QStringLiteral("cv-sec-palmares")));
  if (!cv.timeline.isEmpty())
    add(Sec::career, cvSection(QStringLiteral("Career"), cvCareerTimeline(cv.timeline), CvAudience::everyone,
                               QStringLiteral("cv-sec-timeline")));
  if (!cv.league.isEmpty())
    add(Sec::league, cvSection(QStringLiteral("League results"), new CvLeagueResults(cv.league), CvAudience::everyone,
                               QStringLiteral("cv-sec-league")));
  if (cv.zrl || cv.totals.zrlRaces > 0)
    add(Sec::zrl, cvSection(QStringLiteral("ZRL results"), cvZrlResults(cvZrl(cv), cv.totals.zrlRaces),
                            cv.zrl ? audience : CvAudience::everyone, QStringLiteral("cv-sec-zrl")));
  const bool knownSpecialty = cv.profile.specialty && riderSpecialtyFromSql(*cv.profile.specialty);
  if (cv.capacities || knownSpecialty) {
    QWidget* content = cv.capacities ? static_cast<QWidget*>(new RiderCapacitiesBlock(*cv.capacities, 5))
                                     : ui::Row{SpecialtyBadge::fromSql(*cv.profile.specialty), ui::Stretch{}}.widget();
    add(Sec::race,
        cvSection(QStringLiteral("How they race"), content, CvAudience::everyone, QStringLiteral("cv-sec-race")));
  }
  if (cv.rating)
    add(Sec::rating, cvSection(QStringLiteral("Rating · 12 months"), cvRatingChart(*cv.rating), audience,
                               QStringLiteral("cv-sec-rating")));
  if (cv.training)
    add(Sec::training, cvSection(QStringLiteral("Training · 6 weeks"), cvTrainingSummary(*cv.training),
                                 cv.viewer.self ? CvAudience::riderAndOfficers : CvAudience::riderAndStaff,
                                 QStringLiteral("cv-sec-training")));
  if (!cv.contracts.isEmpty()) {
    const QString note =
        cv.viewer.self
            ? QStringLiteral("Only you (and league admins) see the salary and your ended contracts.")
            : QStringLiteral("The salary and ended contracts are shown to league admins and the rider only.");
    add(Sec::contracts, cvSection(QStringLiteral("Contracts"), cvContractHistory(cv.contracts, note),
                                  CvAudience::everyone, QStringLiteral("cv-sec-contracts")));
  }
  return out;
}

// The form and training sections other areas make; none until installed.
// Each reads from the backend when made, so they are made once.
QList<QWidget*> riderSectionsOf(const RiderCv& cv) {
  QList<QWidget*> out;
  const RiderSectionArgs args{cv.riderId, cv.viewer.self};
  for (QWidget* piece : {makeRiderFormSection(args), makeRiderTrainingSection(args)})
    if (piece) out.append(piece);
  return out;
}

// The widgets in order, 16 px after each.
std::vector<ui::Item> spaced(const QList<QWidget*>& widgets) {
  std::vector<ui::Item> items;
  for (QWidget* w : widgets) {
    items.push_back(ui::Item(w));
    items.push_back(ui::Item(ui::Space{16}));
  }
  return items;
}

// The sections of `order` that apply.
QList<QWidget*> pick(const QHash<int, QWidget*>& sections, std::initializer_list<Sec> order) {
  QList<QWidget*> out;
  for (Sec s : order)
    if (QWidget* w = sections.value(int(s))) out.append(w);
  return out;
}

QWidget* entering(int index, QWidget* child) {
  return new QorStagger(index, child, QStringLiteral("cv-head"));
}

}  // namespace

CvBody::CvBody(RiderCv cv, QDateTime now, QWidget* parent) : QWidget(parent), cv_(std::move(cv)), now_(std::move(now)) {
  using namespace ui;
  setObjectName(QStringLiteral("cv-body"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 16, 0, 16);
  box_->setSpacing(0);
  sections_ = sectionsOf(cv_);
  riderSections_ = riderSectionsOf(cv_);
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
  if (sections_.isEmpty()) {
    head.push_back(Item(cvFlow(QStringLiteral("This CV fills up as the rider races: teams, results and trophies show here."),
                               QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("cv-empty"))));
    head.push_back(Item(Space{16}));
  }
  head_ = Column{std::move(head)}.widget();
  arrange(false);
}

int CvBody::heightForWidth(int width) const {
  return box_->hasHeightForWidth() ? box_->heightForWidth(width) : sizeHint().height();
}

void CvBody::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool two = event->size().width() >= kTwoColumnWidth;
  if (two != twoColumns_) arrange(two);
}

void CvBody::arrange(bool twoColumns) {
  using namespace ui;
  twoColumns_ = twoColumns;
  // Building the new arrangement moves the parts out of the old one, which
  // is left holding its empty rows and goes.
  QWidget* shown = nullptr;
  if (twoColumns) {
    QWidget* left =
        Column{spaced(pick(sections_, {Sec::career, Sec::league, Sec::zrl, Sec::contracts})), Stretch{}}.widget();
    QWidget* right = Column{
        spaced(pick(sections_, {Sec::palmares, Sec::race, Sec::rating, Sec::training}) + riderSections_),
        Stretch{}}.widget();
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QWidget* columns = Row{gap(16), grow(align(left, Qt::AlignTop), 6), grow(align(right, Qt::AlignTop), 5)}.widget();
    columns->setObjectName(QStringLiteral("cv-two-columns"));
    // Any height the page is given beyond its content stays below it.
    shown = Column{head_, columns, Stretch{}}.widget();
    shown->setObjectName(QStringLiteral("cv-layout"));
  } else {
    const QList<QWidget*> order =
        pick(sections_, {Sec::palmares, Sec::career, Sec::league, Sec::zrl, Sec::rating, Sec::race, Sec::training}) +
        riderSections_ + pick(sections_, {Sec::contracts});
    shown = Column{head_, spaced(order), Stretch{}}.widget();
    shown->setObjectName(QStringLiteral("cv-one-column"));
  }
  if (shown_) {
    shown_->hide();
    shown_->deleteLater();
  }
  box_->addWidget(shown);
  shown_ = shown;
}

}  // namespace qor
