/*
 * Analyses one team's squad and shows the outcome in a modal sheet as a spinner, a failure with a
 * retry button, or the result. The constructor builds the fixed header and then calls analyse(),
 * which sets the state, redraws and detaches load(); load() writes the outcome into the same
 * fields and redraws through showBody(). showBody() picks the body from loading_, error_ and
 * result_, in that order, so the fields have to be set before it runs. A chosen specialty leaves
 * as the modal's close value, which show() turns back into a RiderSpecialty for its callback.
 */
#include "app/features/scouting/widgets/ai_scout_sheet.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/scouting/widgets/ai_scout_gap_card.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kSparkle = 0xe65f;  // auto_awesome
constexpr char16_t kRefresh = 0xe5d5;
constexpr char16_t kError = 0xe000;

}  // namespace

AiScoutSheet::AiScoutSheet(QorModal* modal, QString teamId, QWidget* parent)
    : QWidget(parent), modal_(modal), teamId_(std::move(teamId)) {
  using namespace ui;
  setObjectName(QStringLiteral("ai-scout-sheet"));
  refresh_ = new QPushButton;
  refresh_->setObjectName(QStringLiteral("ai-scout-refresh"));
  refresh_->setToolTip(QStringLiteral("Re-analyse"));
  refresh_->setAccessibleName(QStringLiteral("Re-analyse"));
  refresh_->setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
  qorSetButtonKind(refresh_, QorButtonKind::text);
  setMaterialButtonIcon(refresh_, kRefresh, 20, QorColors::textSecondary());
  connect(refresh_, &QPushButton::clicked, this, [this] { analyse(); });
  bodyHost_ = new QVBoxLayout;
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  Column{padding(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s24),
         gap(QorSpace::s12),
         Row{gap(QorSpace::s8), new QorIconGlyph(kSparkle, 20, QorColors::textPrimary()),
             grow(qorPlainLabel(QStringLiteral("AI Scout \u00b7 squad analysis"),
                                QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("ai-scout-title"))),
             refresh_},
         bodyHost_}
      .into(this);
  // Must stay last: analyse() redraws at once through showBody(), which uses both refresh_ and
  // bodyHost_.
  analyse();
}

void AiScoutSheet::analyse() {
  // loading_ is already true before the first run, so that isLoading() holds from the start;
  // started_ is what lets that first call through. After it, a call made during a running analysis
  // is ignored.
  if (started_ && loading_) return;
  started_ = true;
  loading_ = true;
  // Only the error is cleared. result_ keeps the previous analysis during a re-run, so result()
  // can still return it while the sheet shows the spinner.
  error_ = nullptr;
  showBody();
  startDetached(load(QPointer<AiScoutSheet>(this), tickets_.take(), teamId_));
}

// Static, with its arguments taken by value, so the coroutine owns all it needs and does not rely
// on the widget after the suspension. The widget is reached through the QPointer alone, and only
// once that has been checked.
QCoro::Task<> AiScoutSheet::load(QPointer<AiScoutSheet> self, LoadTicket ticket, QString teamId) {
  Settled<AiScoutResult> outcome = co_await settle(AiScoutService::instance().analyseSquad(std::move(teamId)));
  // The null test comes first because the sheet may have been destroyed during the await. A load
  // that is no longer the newest leaves the fields alone and emits no loadSettled.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (outcome.failure) {
    // The earlier result is not shown beside the failure.
    self->error_ = outcome.failure;
    self->result_.reset();
  } else {
    self->result_ = std::move(outcome.value);
  }
  // Redraws before the signal, so that a listener to loadSettled finds the new body in place.
  self->showBody();
  Q_EMIT self->loadSettled();
}

void AiScoutSheet::showBody() {
  using namespace ui;
  refresh_->setEnabled(!loading_);
  // The old body is hidden now and deleted from the event loop. Immediate deletion would be wrong
  // here: "Try again" lives inside that body, and its click handler reaches this point while the
  // button is still emitting clicked.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  QWidget* body = nullptr;
  if (loading_) {
    body = Column{padding(0, QorSpace::s24), gap(QorSpace::s12), align(new QorSpinner(28), Qt::AlignHCenter),
                  align(qorPlainLabel(QStringLiteral("Analysing your squad\u2026"),
                                      QorType::bodyStyle(QorColors::textSecondary())),
                        Qt::AlignHCenter)}
               .widget();
    body->setObjectName(QStringLiteral("ai-scout-loading"));
  } else if (error_) {
    auto* retry = new QPushButton(QStringLiteral("Try again"));
    retry->setObjectName(QStringLiteral("ai-scout-retry"));
    retry->setMinimumSize(QorSize::tapTarget * 2, QorSize::tapTarget);
    qorSetButtonKind(retry, QorButtonKind::outlined);
    connect(retry, &QPushButton::clicked, this, [this] { analyse(); });
    body = Column{padding(0, QorSpace::s16), gap(QorSpace::s12),
                  align(new QorIconGlyph(kError, 36, QorColors::error()), Qt::AlignHCenter),
                  align(qorPlainLabel(QStringLiteral("Couldn't analyse the squad."),
                                      QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("ai-scout-error")),
                        Qt::AlignHCenter),
                  align(retry, Qt::AlignHCenter)}
               .widget();
  } else if (result_) {
    body = resultView(*result_);
  }
  // body_ is a QPointer, so it turns null by itself if the body is destroyed elsewhere. It may
  // also be set to null here, when there is neither a load, an error nor a result.
  body_ = body;
  if (body) bodyHost_->addWidget(body);
}

QWidget* AiScoutSheet::resultView(const AiScoutResult& result) {
  using namespace ui;
  // Stays a default Item when the result has no AI text; the gaps are then shown without the
  // tinted box.
  Item read;
  if (result.aiRead) {
    auto* text = qorFlowLabel(*result.aiRead, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("ai-scout-read"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QorTextStyle captionStyle = QorType::captionStyle(QorColors::textMuted());
    captionStyle.font.setPixelSize(12);
    auto* caption = qorPlainLabel(QStringLiteral("AI read \u00b7 self-hosted llama3.1"), captionStyle,
                                  QStringLiteral("ai-scout-read-caption"));
    read = Column{padding(0, 0, 0, QorSpace::s16),
                  new QorTintedBox(Column{gap(QorSpace::s8), text, caption}.widget(),
                                   {.fill = &QorColors::surfaceLight, .border = &QorColors::border})}
               .widget();
  }
  QorTextStyle headingStyle = QorType::captionStyle(QorColors::textMuted(), 800);
  headingStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  std::vector<Item> gaps;
  // The cards hold this guarded pointer instead of a bare this, so a late callback does nothing
  // once the sheet is gone.
  QPointer<AiScoutSheet> self(this);
  for (const SquadGap& g : result.gaps)
    gaps.push_back(new AiScoutGapCard(g, [self](RiderSpecialty s) {
      if (self) self->find(s);
    }));
  // The balanced line goes into the same vector as the cards, so the "SQUAD GAPS" heading has at
  // least one entry below it.
  if (gaps.empty()) {
    auto* balanced = Row{gap(QorSpace::s8), new QorIconGlyph(materialicon::checkCircle, 20, QorColors::success()),
                         grow(qorFlowLabel(QStringLiteral("Your squad looks balanced \u2014 no glaring gaps."),
                                           QorType::bodyStyle(QorColors::textPrimary())))}
                         .widget();
    balanced->setObjectName(QStringLiteral("ai-scout-balanced"));
    gaps.push_back(balanced);
  }
  return Column{read, qorPlainLabel(QStringLiteral("SQUAD GAPS"), headingStyle, QStringLiteral("ai-scout-gaps-heading")),
                Space{QorSpace::s8}, gaps}
      .widget();
}

void AiScoutSheet::find(RiderSpecialty specialty) {
  // The sheet goes first; its opener gets the specialty once it has gone.
  if (modal_) modal_->close(QVariant(int(specialty)));
}

QCoro::Task<> AiScoutSheet::show(QWidget* context, QString teamId, std::function<void(RiderSpecialty)> onFindCandidates) {
  // The team id is captured by value, since the builder is handed on and runs outside this
  // expression.
  QorModal::Builder builder = [teamId](QorModal& modal) -> QWidget* { return new AiScoutSheet(&modal, teamId); };
  const std::optional<int> chosen = co_await showQorSheet<int>(context, std::move(builder));
  // Without a chosen value the sheet was closed by something other than a gap's button, and the
  // callback is not run.
  if (chosen && onFindCandidates) {
    const auto& all = allRiderSpecialties();
    // Checks the integer against the list before indexing: with 5 specialties, 0 to 4 pass, while
    // -1 and 5 are dropped silently.
    if (*chosen >= 0 && *chosen < all.size()) onFindCandidates(all[*chosen]);
  }
}

}  // namespace qor
