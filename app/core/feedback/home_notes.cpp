/*
 * Shows up to two notes above each other, a welcome and a change of role, from the values
 * MomentTrigger holds. A close button only clears its value; the change signal then runs
 * rebuild(), which throws away both notes and builds those still due. Because a note may be built
 * many times, the welcome and the given role carry a once-key for their moment, while the removed
 * role is a plain quiet note without one.
 */
#include "app/core/feedback/home_notes.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_icon_button.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_quiet_note.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/feedback/role_stamp.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qor {

namespace {

// The standard card's box, its shadow left out (the note sits in a column).
class NoteCard : public QWidget {
 public:
  NoteCard(const QString& key, bool accentBorder) : accentBorder_(accentBorder) { setObjectName(key); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CardDecoration deco = qorCardDecoration(accentBorder_);
    QPainterPath path;
    // Half a pixel inwards, so a 1 px border is not cut off at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), deco.radius, deco.radius);
    p.fillPath(path, deco.background);
    p.setPen(QPen(deco.borderColor, deco.borderWidth));
    p.drawPath(path);
  }

 private:
  bool accentBorder_;
};

QLabel* plainLabel(const QString& text, const QorTextStyle& style, QWidget* parent = nullptr) {
  auto* label = new QLabel(parent);
  // Names of people and teams end up in these texts; plain text shows any markup in them as typed.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // Lets a narrow column squeeze the label and wrap it, where a long word would otherwise hold the
  // column open.
  label->setMinimumWidth(1);
  label->setText(text);
  style.applyTo(label);
  return label;
}

QorIconButton* closeButton(const QString& key, std::function<void()> onClose) {
  auto* close =
      new QorIconButton(materialicon::close, QorSize::iconMd, QorColors::textMuted(), QStringLiteral("Close"));
  close->setObjectName(key);
  // The button is also the context of the connection, so the callback goes when the button does.
  QObject::connect(close, &QAbstractButton::clicked, close, [onClose = std::move(onClose)] { onClose(); });
  return close;
}

// "  Ann Lee " gives "Ann". A name of nothing but spaces gives an empty string, never an access to
// a missing first word.
QString firstWord(const QString& name) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
  return words.isEmpty() ? name.trimmed() : words.first();
}

// The note is returned without a parent; adding it to the layout in rebuild() makes HomeNotes its
// owner. The same holds for the two role notes.
QWidget* onboardedNote(const QString& name) {
  using namespace ui;
  const QString title = QStringLiteral("You're set up, ") + firstWord(name);
  auto* card = new NoteCard(QStringLiteral("onboarded-note"), false);
  auto* texts = new QWidget;
  Column{gap(QorSpace::s4), plainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700)),
         plainLabel(QStringLiteral("The steps below get you into your first race."),
                    QorType::bodyStyle(QorColors::textSecondary()))}
      .into(texts);
  Row{padding(QorSpace::card, QorSpace::s12, QorSpace::s4, QorSpace::s12),
      align(new QorCheckRing(32, QorColors::success()), Qt::AlignTop), Space{QorSpace::s12},
      grow(new QorMomentRise(texts, 0.30, 0.65), 1),
      align(closeButton(QStringLiteral("onboarded-close"),
                        [] { MomentTrigger::instance().onboardedName().setValue(std::nullopt); }),
            Qt::AlignTop)}
      .into(card);
  return new QorSmallMoment(card, {.spec = moment::onboardingComplete,
                                   .active = true,
                                   .announce = title,
                                   .onceKey = moment::onboardingComplete.onceKey(QStringLiteral("rider")),
                                   .ribbonRadius = 12,
                                   .ribbon = true});
}

QWidget* roleGivenNote(const RoleNote& note) {
  using namespace ui;
  const QString title = QStringLiteral("You're ") + note.label() + QStringLiteral(" of ") + note.teamName;
  auto* card = new NoteCard(QStringLiteral("role-given-note"), true);
  // The stamp keeps room around itself: the row starts that much further left.
  Column{
      padding(QorSpace::card - RoleStamp::kRoom, QorSpace::s4, QorSpace::s4, QorSpace::card),
      Row{align(new RoleStamp(note.label()), Qt::AlignVCenter), Stretch{},
          closeButton(QStringLiteral("role-note-close"),
                      [] { MomentTrigger::instance().roleNote().setValue(std::nullopt); })},
      Row{Space{RoleStamp::kRoom},
          grow(new QorMomentRise(plainLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700)), 0.40, 0.75), 1)}}
      .into(card);
  return new QorSmallMoment(card, {.spec = moment::roleGiven,
                                   .active = true,
                                   .announce = title,
                                   .onceKey = moment::roleGiven.onceKey(note.teamId + QStringLiteral(":") + note.role),
                                   .ribbonRadius = 12,
                                   .ribbon = true});
}

QWidget* roleRemovedNote(const RoleNote& note) {
  QorQuietNote::Options options;
  options.title = QStringLiteral("You're no longer ") + note.label() + QStringLiteral(" of ") + note.teamName;
  options.body = QStringLiteral("Thank you for leading the team. You still ride for them.");
  // Both role notes clear the same value, as only one of them can be showing.
  options.onClose = [] { MomentTrigger::instance().roleNote().setValue(std::nullopt); };
  auto* quiet = new QorQuietNote(std::move(options));
  quiet->setObjectName(QStringLiteral("role-removed-note"));
  return quiet;
}

}  // namespace

HomeNotes::HomeNotes(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("home-notes"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(QorSpace::s8);
  MomentTrigger& trigger = MomentTrigger::instance();
  connect(&trigger.onboardedName(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&trigger.roleNote(), &Notifier::changed, this, [this] { rebuild(); });
  // Values set before this widget existed send no signal any more, so they are picked up here.
  rebuild();
}

HomeNotes::~HomeNotes() = default;

void HomeNotes::rebuild() {
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Deletion waits for the event loop; hiding keeps the old note from being seen beside the
      // new one until then.
      w->hide();
      w->deleteLater();  // a close button may still be delivering its click
    }
    // takeAt() hands over the layout item, which does not own its widget, so the two are deleted
    // separately.
    delete item;
  }
  MomentTrigger& trigger = MomentTrigger::instance();
  if (const auto& name = trigger.onboardedName().value()) layout_->addWidget(onboardedNote(*name));
  if (const auto& role = trigger.roleNote().value())
    layout_->addWidget(role->given ? roleGivenNote(*role) : roleRemovedNote(*role));
  const bool any = layout_->count() > 0;
  // The space below belongs to the notes: with none to show, the margin goes and the widget hides,
  // so the column around it keeps no gap.
  layout_->setContentsMargins(0, 0, 0, any ? QorSpace::s8 : 0);
  setVisible(any);
}

}  // namespace qor
