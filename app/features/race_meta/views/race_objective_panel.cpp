/*
 * Shows one team's objective for one race and lets permitted users edit it. Three flags (loading_,
 * loadFailed_, editing_) plus the data held by the base section are the whole state, and rebuild()
 * redraws the content from them, so code that changes a flag calls rebuild() afterwards. The
 * constructor draws the spinner and starts a load; loadEnded() then settles the flags and redraws.
 * A click runs openEditor(), which waits for the dialog and, after a save, loads again, so the new
 * text reaches the screen through the same load path.
 */
#include "app/features/race_meta/views/race_objective_panel.h"

#include "app/core/feedback/qor_moment_line.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/features/race_meta/services/race_meta_service.h"
#include "app/features/race_meta/views/objective_dialog.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kFlagIcon = 0xe153;    // flag
constexpr char16_t kPencilIcon = 0xe3c9;  // edit

}  // namespace

RaceObjectivePanel::RaceObjectivePanel(QString teamId, QString raceId, bool canEditAsStaff, bool adminAllowed,
                                       QWidget* parent)
    : QorDataSection(parent),
      teamId_(std::move(teamId)),
      raceId_(std::move(raceId)),
      canEditAsStaff_(canEditAsStaff),
      adminAllowed_(adminAllowed) {
  setObjectName(QStringLiteral("race-objective-panel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Runs before load() so that content_ exists and the spinner shows while the first read is under
  // way.
  rebuild();
  load();
}

// The static empty value gives the returned reference something to point at while no data is held.
// Callers therefore can't tell "not read" from "no objective" here; rebuild() uses loading_ and
// loadFailed_ for that.
const std::optional<RaceObjective>& RaceObjectivePanel::objective() const {
  static const std::optional<RaceObjective> none;
  return data() ? *data() : none;
}

QCoro::Task<std::optional<RaceObjective>> RaceObjectivePanel::fetchData() {
  return RaceMetaService::instance().objectiveFor(raceId_, teamId_);
}

// loading_ is true only until the first read ends, so it also marks that read. If the first read
// fails, loadFailed_ becomes true; if a later one fails, loadFailed_ keeps its value; a success
// clears it. loaded() is emitted after failures too.
void RaceObjectivePanel::loadEnded() {
  // A failed refresh keeps the objective it had (the service has logged it).
  const bool first = loading_;
  loading_ = false;
  if (!failure())
    loadFailed_ = false;
  else if (first)
    loadFailed_ = true;
  rebuild();
  Q_EMIT loaded();
}

// Static, with the guarded pointer passed by value, so the coroutine owns its own copy and can
// notice that the panel was destroyed while the dialog was open. The editing_ test makes a second
// call return at once, so one panel has at most one dialog.
QCoro::Task<> RaceObjectivePanel::openEditor(QPointer<RaceObjectivePanel> self) {
  if (!self || self->editing_) co_return;
  // Kept in a local so that the save target and the message after it agree, whatever happens to
  // the panel in between.
  const bool admin = self->adminPath();  // decided once, now
  self->editing_ = true;
  self->rebuild();
  QWidget* messenger = self->window();
  // Named locals, not temporaries, in the awaited call (GCC 12 destroys a
  // braced temporary of a co_await's arguments twice).
  ObjectiveTarget where;
  where.teamId = self->teamId_;
  where.raceId = self->raceId_;
  where.adminPath = admin;
  std::optional<RaceObjective> current = self->objective();
  const std::optional<bool> saved = co_await ObjectiveDialog::show(self, std::move(current), std::move(where));
  // The panel may have gone during the wait, so this check must come before any further use of
  // self.
  if (!self) co_return;
  self->editing_ = false;
  self->rebuild();
  // Both an empty result and false end here; a plain test of the optional would let false through
  // as a save.
  if (saved != true) co_return;
  // The objective is saved: a moment that cannot play is logged, never read as a failed save.
  try {
    QorMomentLine::show(
        self, moment::saved,
        admin ? QStringLiteral("Objective saved — admin action logged") : QStringLiteral("Objective saved"), messenger);
  } catch (const std::exception& e) {
    qor::log(u"RaceObjectivePanel", QStringLiteral("moment: ") + qor::errorText(e));
  }
  self->load();  // the old objective stays until the new one arrives
}

// Replaces the whole content widget instead of updating its labels. The old one is hidden at once,
// which takes it out of the layout's space, but is deleted later: a click on the button inside it
// leads here through openEditor() while the button is still emitting its signal.
void RaceObjectivePanel::rebuild() {
  using namespace ui;
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  if (loading_) {
    Column{padding(0, QorSpace::s12), Row{Stretch{}, new QorSpinner(20), Stretch{}}}.into(content_);
    content_->setObjectName(QStringLiteral("objective-loading"));
  } else {
    QFont heading = QorType::captionStyle().font;
    heading.setWeight(QFont::Bold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    auto* title = qorPlainLabel(QStringLiteral("TEAM OBJECTIVE"), QorType::captionStyle(QorColors::textMuted()),
                                QStringLiteral("objective-heading"));
    title->setFont(heading);
    std::vector<Item> head{grow(title)};
    // Either right shows the button, and adminPath() picks the suffix. Staff who are also admins
    // see "Edit"; an admin without staff rights sees "Edit (admin)".
    if (canEditAsStaff_ || adminAllowed_) {
      QString label = objective() ? QStringLiteral("Edit") : QStringLiteral("Set");
      if (adminPath()) label += QStringLiteral(" (admin)");
      auto* edit = new QPushButton(label);
      edit->setObjectName(QStringLiteral("set-objective-btn"));
      qorSetButtonKind(edit, QorButtonKind::text);
      setMaterialButtonIcon(edit, objective() ? kPencilIcon : kFlagIcon, 16, QorColors::primary());
      edit->setMinimumHeight(QorSize::tapTarget);
      // Follows editing_ because openEditor() rebuilds after setting and after clearing it.
      edit->setEnabled(!editing_);
      QPointer<RaceObjectivePanel> self(this);
      connect(edit, &QPushButton::clicked, this, [self] { startDetached(openEditor(self)); });
      head.push_back(edit);
    }
    std::vector<Item> rows{Row{gap(QorSpace::s8), head}};
    // Tested before the empty case, since objective() is also empty after a failed first read.
    if (loadFailed_) {
      rows.push_back(qorPlainLabel(QStringLiteral("Couldn't load the objective."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("objective-load-error")));
    } else if (!objective()) {
      rows.push_back(qorPlainLabel(QStringLiteral("No objective set for this race."),
                                   QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("objective-empty")));
    } else {
      rows.push_back(qorPlainLabel(objective()->objective, QorType::bodyStyle(QorColors::textPrimary()),
                                   QStringLiteral("objective-line")));
      if (objective()->target && !objective()->target->isEmpty()) {
        auto* target =
            qorPlainLabel(QStringLiteral("Target: ") + *objective()->target, QorType::bodyStyle(QorColors::textMuted()),
                          QStringLiteral("objective-target-line"));
        QFont italic = target->font();
        italic.setItalic(true);
        target->setFont(italic);
        rows.push_back(target);
      }
    }
    Column{padding(QorSpace::s16, QorSpace::s12), gap(QorSpace::s4), rows}.into(content_);
  }
  layout()->addWidget(content_);
  content_->show();
  // The card in paintEvent() depends on loading_, so the panel itself needs a repaint as well as
  // its new child.
  update();
}

// Draws the card behind the content, and nothing while the spinner shows. The half-pixel inset
// keeps the 1-pixel border inside the widget: at a width of 100 the line is centred on 0.5 and
// 99.5.
void RaceObjectivePanel::paintEvent(QPaintEvent*) {
  if (loading_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::border(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
