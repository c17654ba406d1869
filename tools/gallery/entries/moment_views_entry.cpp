// Moment views: the clock's parts still and mid-way, result pills and ticks,
// classification rows and the broadcast reveal mid-way and at its end.
#include "tools/gallery/gallery_registry.h"

#include "app/core/feedback/bib_face.h"
#include "app/core/feedback/broadcast/classification_reveal.h"
#include "app/core/feedback/broadcast/classification_row.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/qor_leave.h"
#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_pulse.h"
#include "app/core/feedback/qor_saved.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/feedback/qor_tick.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor::gallery {
namespace {

// Draws its children's ticks complete: the gallery takes one still frame.
class Settled : public QWidget {
 protected:
  // findChildren searches the whole tree below the page, so ticks nested inside other widgets are
  // finished too. The tree must be complete before the page is shown: a tick added later is not
  // reached until the next show event.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    for (QorTick* tick : findChildren<QorTick*>()) tick->finish();
  }
};

// The dark broadcast backdrop a reveal plays over.
class Backdrop : public QWidget {
 protected:
  // Alpha 219 of 255 is about 86% black, so a little of whatever lies behind the widget still
  // shows through.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 219));
  }
};

// The format is set to plain text because a QLabel otherwise guesses, and a string that looks like
// markup would be rendered as rich text.
QLabel* text(const QString& s) {
  auto* label = new QLabel(s);
  label->setTextFormat(Qt::PlainText);
  QorType::bodyStyle().applyTo(label);
  return label;
}

// A card with a rise and a check ring on a clock held at t (none: outside a moment).
QWidget* clockCard(std::optional<double> t) {
  using namespace ui;
  auto* content = new QWidget;
  // The caption carries the held position, for example "t = 0.25", so each card in the picture can
  // be told from the others.
  const QString caption = t ? QStringLiteral("t = %1").arg(*t) : QStringLiteral("outside a moment");
  Row{gap(12), align(new QorCheckRing(32, QorColors::success()), Qt::AlignVCenter),
      new QorMomentRise(text(QStringLiteral("Contract signed · ") + caption), 0.2, 0.6), Stretch{}}
      .into(content);
  // The clock wraps the finished content, so the ring and the rise are already below it when it
  // gets a controller. Without t no controller is set, and that is the "outside a moment" case.
  auto* clock = new QorMomentClock(content);
  if (t) {
    auto* controller = new QorMomentController(1200ms, clock);
    // The position is set before the clock receives the controller, so the clock first meets it at
    // t and not at its starting value. Nothing here starts the controller, which keeps the frame
    // still.
    controller->seek(*t);
    clock->setController(controller);
  }
  return clock;
}

QWidget* clockParts() {
  using namespace ui;
  auto* page = new QWidget;
  // The held cards use 0.25, 0.45 and 0.7. Against the 0.2 and 0.6 given to the rise in clockCard,
  // the first two lie between those values and the last lies beyond them.
  Column{padding(16),
         gap(12),
         Row{gap(12), new QorCheckRing(16, QorColors::success()), new QorCheckRing(20, QorColors::accent()),
             new QorCheckRing(32, QColor(0xFFF59D)), Stretch{}},
         clockCard(std::nullopt),
         clockCard(0.25),
         clockCard(0.45),
         clockCard(0.7),
         Stretch{}}
      .into(page);
  return page;
}

// A save button during its "Saved" confirmation, tick drawn.
QWidget* savedButton() {
  // The counter goes from 0 to 1 after the button is wrapped; as in any use of QorSaved here, it
  // is the change that brings up the confirmation.
  QorSaved* saved = QorMicro::saved(new QPushButton(QStringLiteral("Save draft")), 0);
  saved->setCounter(1);
  return saved;
}

QWidget* pills() {
  using namespace ui;
  // The page is a Settled because it holds free-standing ticks and a confirming save button, which
  // a still frame could otherwise catch before their ticks are drawn.
  auto* page = new Settled;
  Column{padding(16), gap(12),
         // Pills keep their whole label: on a narrow page they wrap to the next line.
         Wrap{gap(12, 12), new QorResultPill(QStringLiteral("Finished 3rd")),
              new QorResultPill(QStringLiteral("Stage won"), QColor(0xFFF59D)),
              new QorResultPill(QStringLiteral("DNF"), QorColors::error())},
         Row{gap(12), new QorTick(QorColors::legible(QorColors::success()), 16),
             new QorTick(QorColors::legible(QorColors::accent()), 18), savedButton(), Stretch{}},
         Stretch{}}
      .into(page);
  return page;
}

// A missing time stands for a rider who did not finish: timeMs stays empty and, because extra
// depends on it, the row gets no points either. The strings and the color are taken by value and
// moved into the row.
RevealRow revealRow(QString place, QString name, std::optional<qint64> ms, QColor color, QString team,
                    bool highlight = false) {
  RevealRow r;
  r.place = std::move(place);
  r.name = std::move(name);
  r.timeMs = ms;
  r.teamColor = std::move(color);
  r.teamName = std::move(team);
  // The points are made up from the time so that they differ between rows yet stay the same on
  // every run: 3,612,400 % 7 is 1, giving 1 * 5 + 10 = 15 pts, and 3,612,900 % 7 is 4, giving 30
  // pts. The result lies between 10 and 40.
  r.extra = ms ? std::optional<QString>(QStringLiteral("%1 pts").arg(ms.value() % 7 * 5 + 10)) : std::nullopt;
  r.highlight = highlight;
  return r;
}

// Builds the sample stage that both reveal() and rows() draw from. Each call returns a fresh
// value, so one page cannot alter the data of another.
RevealData stageResult() {
  RevealData d;
  d.onceKey = QStringLiteral("result_reveal:stage:gallery:A");
  d.eyebrow = QStringLiteral("League · Division A");
  d.title = QStringLiteral("Stage 4 · Innsbruckring");
  d.countLine = QStringLiteral("6 finishers");
  // The order matters beyond the ranking, because rows() picks entries by index: 0 is the winner,
  // 2 the highlighted rider, 4 the long name with a long team, and 5 the rider without a time.
  // Inserting or moving a row means adjusting those indexes.
  d.rows = {revealRow(QStringLiteral("1"), QStringLiteral("Ada Vos"), 3'612'400, QColor(0xD63031),
                      QStringLiteral("Team Kestrel")),
            revealRow(QStringLiteral("2"), QStringLiteral("Ben Ortiz"), 3'612'900, QColor(0x2E86DE),
                      QStringLiteral("Velo North")),
            revealRow(QStringLiteral("3"), QStringLiteral("Cleo Marsh"), 3'618'100, QColor(0x20BF6B),
                      QStringLiteral("Harbour CC"), true),
            revealRow(QStringLiteral("4"), QStringLiteral("Dan Ito"), 3'673'600, QColor(0xF7B731),
                      QStringLiteral("Team Kestrel")),
            revealRow(QStringLiteral("5"), QStringLiteral("Eva Lindqvist-Hargreaves"), 3'790'000, QColor(0x8854D0),
                      QStringLiteral("Nordic Riders Cycling Collective")),
            revealRow(QStringLiteral("DNF"), QStringLiteral("Finn Kerr"), std::nullopt, QColor(0x2E86DE),
                      QStringLiteral("Velo North"))};
  d.winnerCaption = QStringLiteral("Stage winner");
  d.pointsLine = QStringLiteral("+50 pts");
  // The tag is filled in afterwards because revealRow has no parameter for it; the winner is the
  // only row that gets one.
  d.rows[0].teamTag = QStringLiteral("KES");
  d.hasWinner = true;
  return d;
}

// Holds the whole reveal at one position: t goes straight to ClassificationReveal, with no clock
// or controller around it as in clockCard.
QWidget* reveal(double t) {
  using namespace ui;
  auto* page = new Backdrop;
  Column{padding(24), new ClassificationReveal(stageResult(), t), Stretch{}}.into(page);
  return page;
}

QWidget* rows() {
  using namespace ui;
  auto* page = new Backdrop;
  const RevealData d = stageResult();
  // The time is passed as ready text and is not worked out from r.timeMs, so a changed time in
  // stageResult() needs its text changed here too. Row 0 has 3,612.4 s, shown as 1:00:12; row 2 is
  // 5.7 s behind, shown as +5; row 4 is 177.6 s behind, shown as +2:57.
  auto row = [](const RevealRow& r, QString time, bool compact) {
    return new ClassificationRow({r.place, r.name, r.teamName, r.extra, time, r.teamColor, r.highlight, compact});
  };
  // The winner and the highlighted rider come twice, first in the full form and then in the
  // compact one, so the two forms can be compared on the same data.
  Column{padding(16),
         gap(2),
         row(d.rows[0], QStringLiteral("1:00:12"), false),
         row(d.rows[2], QStringLiteral("+5"), false),
         row(d.rows[4], QStringLiteral("+2:57"), false),
         row(d.rows[5], QStringLiteral("—"), false),
         row(d.rows[0], QStringLiteral("1:00:12"), true),
         row(d.rows[2], QStringLiteral("+5"), true),
         Stretch{}}
      .into(page);
  return page;
}

// Flip numbers outside a moment and on clocks held part way through the flip.
QWidget* flipNumbers() {
  using namespace ui;
  auto* page = new QWidget;
  auto held = [](std::optional<double> t, QString value, QString caption) {
    // The second argument joins caption and value into one phrase, such as "Start no. 17", while
    // the first and third give the two parts separately.
    auto* flip = new QorFlipNumber(value, caption + QStringLiteral(" ") + value, caption);
    auto* clock = new QorMomentClock(flip);
    if (t) {
      auto* controller = new QorMomentController(1200ms, clock);
      // As in clockCard, the controller is moved to its position before the clock gets it, and a
      // missing t leaves the clock without one.
      controller->seek(*t);
      clock->setController(controller);
    }
    return clock;
  };
  Column{padding(16), gap(12),
         Row{gap(16), held(std::nullopt, QStringLiteral("17"), QStringLiteral("Start no.")),
             held(0.3, QStringLiteral("17"), QStringLiteral("Start no.")),
             held(0.42, QStringLiteral("17"), QStringLiteral("Start no.")),
             held(0.6, QStringLiteral("3"), QStringLiteral("Place")), new BibFace(QStringLiteral("128")), Stretch{}},
         Stretch{}}
      .into(page);
  return page;
}

// A card inside a small moment at rest (the ribbon draws only while it plays).
QWidget* smallMoment() {
  using namespace ui;
  auto* card = new QWidget;
  Row{padding(16), gap(12), align(new QorCheckRing(32, QorColors::success()), Qt::AlignVCenter),
      new QorMomentRise(text(QStringLiteral("Contract signed with Velo North")), 0.2, 0.6), Stretch{}}
      .into(card);
  // Inside this initializer the new variable is already in scope, but a name before :: is looked
  // up only among namespaces and types, so moment::contractSigned still finds the namespace.
  auto* moment = new QorSmallMoment(
      card, {moment::contractSigned, false, QStringLiteral("Contract signed"), std::nullopt, 12, true});
  auto* page = new QWidget;
  Column{padding(16), moment, new QorPulse(text(QStringLiteral("Pulse at rest")), false),
         new QorLeave(text(QStringLiteral("A row that may leave")), false, {}), Stretch{}}
      .into(page);
  return page;
}

const GalleryRegistration flipEntry{QStringLiteral("flip-number"), flipNumbers};
const GalleryRegistration smallMomentEntry{QStringLiteral("small-moment"), smallMoment};
const GalleryRegistration clockPartsEntry{QStringLiteral("moment-clock-parts"), clockParts};
const GalleryRegistration pillsEntry{QStringLiteral("result-pill"), pills};
const GalleryRegistration rowsEntry{QStringLiteral("classification-row"), rows};
// A registration calls its function without arguments, so a lambda without captures fixes t: 1 for
// the end state here and 0.45 for the frame part way through.
const GalleryRegistration revealEnd{QStringLiteral("classification-reveal"), [] { return reveal(1); }, 720};
const GalleryRegistration revealMid{QStringLiteral("classification-reveal-mid"), [] { return reveal(0.45); }, 720};

}  // namespace
}  // namespace qor::gallery
