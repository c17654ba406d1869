/*
 * Builds the contents of two sheets, a paged introduction and the tutorial of one step, and waits
 * for each to end. Both show functions give the sheet a builder that ties the content's callback
 * to closing that sheet, then await its result. The content widgets do not know the sheet: they
 * only report through the callback they were given. A tutorial choice travels through the sheet's
 * result as an int and is checked before it becomes a JourneySheetChoice again. Carrying the
 * choice out is left to the caller.
 */
#include "app/features/journey/views/journey_sheets.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_text_button.h"
#include "app/features/journey/models/journey_content.h"
#include "app/features/journey/views/journey_icons.h"
#include "app/features/journey/views/journey_rich_text.h"
#include "app/features/journey/views/journey_step_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

// One page of the introduction. The points may use the asterisk marks, as JourneyPoints formats
// them; the title is shown as it stands.
struct IntroPage {
  char16_t icon;
  QString title;
  QStringList points;
};

// build() indexes this list with page_, which setPage() limits to kPages - 1, and PageDots is laid
// out for three pages. A page added or removed here has to be matched in both.
const QList<IntroPage>& introPages() {
  static const QList<IntroPage> pages = {
      {journey_icon::kBike,
       QStringLiteral("Welcome to Qorvane Dizuro"),
       {QStringLiteral("Qorvane Dizuro is a team racing league on Zwift, run like a pro cycling manager game."),
        QStringLiteral("Ride **weekday opens** to get noticed, sign with a team, and race **the league**: stages, "
                       "seasons and divisions.")}},
      {journey_icon::kLeaderboard,
       QStringLiteral("How you score"),
       {QStringLiteral("The **top 20** of your division score points on every stage: 50 for 1st down to 2 for 20th."),
        QStringLiteral("Your team's stage score is its **best 8** riders."),
        QStringLiteral("Each division has three jerseys: **yellow** (time), **green** (sprints) and **red** "
                       "(mountains).")}},
      {journey_icon::kRoute,
       QStringLiteral("Your journey"),
       {QStringLiteral("Your career is a journey in four chapters, from getting in to veteran. Team owners and "
                       "managers also get a Team track."),
        QStringLiteral("The journey always shows your **next step**."),
        QStringLiteral("Every step has a **How it works** explanation, and the full rules are one tap away.")}},
  };
  return pages;
}

class PageDots : public QWidget {
 public:
  explicit PageDots(int page) : page_(page) {
    // Three dots of 8 px and two gaps of 4 px make 32 px. paintEvent() steps by 12, so the dots
    // start at 0, 12 and 24 and the last one ends exactly at the right edge.
    setFixedSize(3 * 8 + 2 * 4, 8);
    // page counts from 0, so the first page is announced as "Page 1 of 3".
    setAccessibleName(QStringLiteral("Page %1 of 3").arg(page + 1));
    setObjectName(QStringLiteral("journey-intro-dots"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
      p.setBrush(i == page_ ? QorColors::primary() : QorColors::border());
      p.drawEllipse(QRectF(i * 12, 0, 8, 8));
    }
  }

 private:
  int page_;
};

QString monthDay(const QDateTime& at) {
  return formatDate(at);
}

}  // namespace

JourneyIntro::JourneyIntro(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("journey-intro"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // build() adds the page to layout_, so the layout must exist by now.
  build();
}

void JourneyIntro::setPage(int page) {
  // A page out of range is pulled to the nearest end, so -1 shows page 0 rather than indexing
  // outside introPages().
  page_ = std::clamp(page, 0, kPages - 1);
  build();
}

void JourneyIntro::build() {
  // The Back and Next buttons that lead here are children of the old body, so it must outlive
  // their click handlers; deleteLater() removes it once control is back in the event loop.
  if (body_) body_->deleteLater();
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  const IntroPage& page = introPages()[page_];
  auto* header = new QHBoxLayout();
  header->setSpacing(12);
  header->addWidget(new QorIconGlyph(page.icon, 28, QorColors::primary()));
  header->addWidget(qorFlowLabel(page.title, QorType::headingStyle(),
                                 QStringLiteral("journey-intro-title-%1").arg(page_)),
                    1);
  column->addLayout(header);
  column->addWidget(new JourneyPoints(page.points));
  column->addWidget(new PageDots(page_), 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  QPointer<JourneyIntro> self(this);
  // Skip is left out on the last page and Back on the first, so a middle page has both beside
  // Next.
  if (page_ < kPages - 1) {
    QPushButton* skip = qorTextButton(QStringLiteral("Skip"), QStringLiteral("journey-intro-skip"));
    connect(skip, &QPushButton::clicked, this, [self] {
      if (self && self->onClose_) self->onClose_();
    });
    buttons->addWidget(skip);
  }
  buttons->addStretch();
  if (page_ > 0) {
    QPushButton* back = qorTextButton(QStringLiteral("Back"), QStringLiteral("journey-intro-back"));
    connect(back, &QPushButton::clicked, this, [self] {
      if (self) self->setPage(self->page_ - 1);
    });
    buttons->addWidget(back);
  }
  const bool last = page_ == kPages - 1;
  QPushButton* next = qorButton(last ? QStringLiteral("Start my journey") : QStringLiteral("Next"),
                                QStringLiteral("journey-intro-next"), QorButtonKind::filled);
  // The value of last can be captured as it is, because every page change builds a new button.
  // Finishing and skipping both end in onClose_, which is not told which of the two it was.
  connect(next, &QPushButton::clicked, this, [self, last] {
    if (!self) return;
    if (last) {
      if (self->onClose_) self->onClose_();
    } else {
      self->setPage(self->page_ + 1);
    }
  });
  buttons->addWidget(next);
  column->addLayout(buttons);
  layout_->addWidget(body_);
}

// Joins the status label, the progress and one note with middle dots, leaving out empty parts so
// that no stray separator appears. An open optional step with the progress text "3/5" and the hint
// "Ride once" reads as its label followed by "optional · 3/5 · Ride once".
QString JourneyTutorialBody::statusLine(const JourneyStep& step) {
  QStringList parts;
  QString label = journeyStatusLabel(step.status);
  if (step.optional) label += QStringLiteral(" · optional");
  parts << label;
  if (const QString progress = journeyProgressText(step); !progress.isEmpty()) parts << progress;
  std::optional<QString> note;
  // Just one note is chosen. A locked step gives its reason and never falls back to the hint,
  // while a done step gives its date and falls back to the hint when no date is known.
  if (step.status == JourneyStatus::locked)
    note = step.reason;
  else if (step.status == JourneyStatus::done)
    note = step.achievedAt ? std::optional<QString>(monthDay(*step.achievedAt)) : step.hint;
  else
    note = step.hint;
  if (note && !note->isEmpty()) parts << *note;
  return parts.join(QStringLiteral(" · "));
}

JourneyTutorialBody::JourneyTutorialBody(QString key, std::optional<JourneyStep> step, bool banned,
                                         std::function<void(JourneySheetChoice)> choose, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("journey-sheet-") + key);
  // Either pointer may be null, and so may the step be absent. Without content there is no blurb,
  // topic, rules button or action, though a known step still gets its status line and, if
  // optional, its skip buttons. Without a step only the explanation and the rules button can
  // appear.
  const JourneyStepContent* content = JourneyContent::step(key);
  const JourneyTopic* topic = content ? JourneyContent::topic(content->topic) : nullptr;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  if (step) {
    const JourneyStatusStyle look = journeyStatusStyle(step->status);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(new QorIconGlyph(look.icon, 20, look.color));
    row->addWidget(qorFlowLabel(statusLine(*step), QorType::bodyStyle(look.color, 600),
                                QStringLiteral("journey-sheet-status")),
                   1);
    column->addLayout(row);
  }
  if (content)
    column->addWidget(qorFlowLabel(content->blurb, QorType::bodyStyle(QorColors::textSecondary()),
                                   QStringLiteral("journey-sheet-blurb")));
  if (topic) {
    QorTextStyle caption = QorType::captionStyle(QorColors::textMuted(), 800);
    caption.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    column->addWidget(qorFlowLabel(QStringLiteral("HOW IT WORKS · ") + topic->title.toUpper(), caption,
                                   QStringLiteral("journey-sheet-topic")));
    column->addWidget(new JourneyPoints(topic->points));
  }
  // A done step has no button that a suspension would disable, so the notice is left out there.
  if (banned && step && step->status != JourneyStatus::done)
    column->addWidget(qorFlowLabel(QStringLiteral("Your account is suspended"), QorType::bodyStyle(QorColors::error()),
                                   QStringLiteral("journey-sheet-suspended")));

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  buttons->addStretch();
  // The click comes long after this constructor has returned, so the inner lambda copies choose
  // and choice; the outer capture by reference is used only while the buttons are being built.
  auto add = [&](QPushButton* b, JourneySheetChoice choice, bool enabled) {
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, [choose, choice] { choose(choice); });
    buttons->addWidget(b);
  };
  // Reading the rules stays enabled for a suspended account, unlike the skip, unskip and action
  // buttons below.
  if (topic)
    add(qorButton(QStringLiteral("Read the rules"), QStringLiteral("journey-sheet-rules"), QorButtonKind::text,
                  QorButtonTone::accent, journey_icon::kBook),
        JourneySheetChoice::rules, true);
  // A step that is optional but locked or done gets neither button: only a next or open step can
  // be skipped, and only a skipped one brought back.
  if (step && step->optional) {
    if (step->status == JourneyStatus::skipped)
      add(qorButton(QStringLiteral("Show it again"), QStringLiteral("journey-sheet-unskip"), QorButtonKind::outlined),
          JourneySheetChoice::unskip, !banned);
    else if (step->status == JourneyStatus::next || step->status == JourneyStatus::open)
      add(qorButton(QStringLiteral("Skip"), QStringLiteral("journey-sheet-skip"), QorButtonKind::outlined),
          JourneySheetChoice::skip, !banned);
  }
  if (step && content && step->status != JourneyStatus::done) {
    // A locked step still shows its action, but disabled, so the user sees what will come. A
    // skipped step can be acted on directly: it offers both "Show it again" and its action.
    const bool actionable = step->status == JourneyStatus::next || step->status == JourneyStatus::open ||
                            step->status == JourneyStatus::skipped;
    add(qorButton(content->actionLabel, QStringLiteral("journey-sheet-action"), QorButtonKind::filled),
        JourneySheetChoice::action, actionable && !banned);
  }
  column->addLayout(buttons);
}

QCoro::Task<> showJourneyIntro(QWidget* place) {
  AdaptiveSheetOptions options;
  options.title = QStringLiteral("Your Qorvane Dizuro journey");
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      place,
      [](AdaptiveSheet* s) -> QWidget* {
        // The callback outlives this builder and may run when the sheet is already gone; the
        // QPointer then reads null and nothing is closed.
        QPointer<AdaptiveSheet> guard(s);
        return new JourneyIntro([guard] {
          if (guard) guard->close(QVariant(true));
        });
      },
      options);
  // When no sheet could be shown the task simply ends, which the caller cannot tell from an
  // introduction that was closed.
  if (!sheet) co_return;
  co_await sheet->result();
}

QCoro::Task<std::optional<JourneySheetChoice>> showJourneyTutorial(QWidget* place, bool banned,
                                                                  std::optional<JourneyStep> step, QString key) {
  AdaptiveSheetOptions options;
  options.title = JourneyContent::titleFor(key);
  AdaptiveSheet* sheet = AdaptiveSheet::show(
      place,
      [key, step, banned](AdaptiveSheet* s) -> QWidget* {
        QPointer<AdaptiveSheet> guard(s);
        return new JourneyTutorialBody(key, step, banned, [guard](JourneySheetChoice choice) {
          if (guard) guard->close(QVariant(static_cast<int>(choice)));
        });
      },
      options);
  if (!sheet) co_return std::nullopt;
  const std::optional<QVariant> value = co_await sheet->result();
  // A sheet that ends without a usable number counts as no choice made.
  if (!value || !value->canConvert<int>()) co_return std::nullopt;
  const int choice = value->toInt();
  // The upper bound relies on unskip being the last JourneySheetChoice; a value added after it
  // would be dropped here as no choice until this check is moved along.
  if (choice < 0 || choice > static_cast<int>(JourneySheetChoice::unskip)) co_return std::nullopt;
  co_return static_cast<JourneySheetChoice>(choice);
}

}  // namespace qor
