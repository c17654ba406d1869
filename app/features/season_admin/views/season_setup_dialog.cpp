/*
 * Shows the modal dialog that fills a season with the divisions and teams of another one, with
 * helpers that pick the default source and word the result. show() opens the view and waits for
 * the layer; runSetup() checks the chosen source if needed, runs the setup, then closes the layer
 * or lists the unplaced teams until Close. Both hold one SetupRunShare, through which show() still
 * gets the outcome when the layer goes during a run. It is filled before the run starts and
 * completed on success and failure alike, or show() would keep waiting.
 */
#include "app/features/season_admin/views/season_setup_dialog.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

using namespace seasonview;

// Asks for saturation, so a number beyond the range of qint64 is clamped instead of dropped. When
// no integer can be read, the count is 0.
qint64 count(const QJsonObject& result, const char* key) {
  return jsonInteger<qint64>(result.value(QLatin1String(key)), OutOfRange::saturate).value_or(0);
}

QorStateText* caption(const QString& value, ColorSource color, const QString& key = {}) {
  QFont font = QorType::font(12, 800);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  return text(value, font, std::move(color), key);
}

// What a dialog and its show() share: the run on its way, whose outcome the
// caller still gets when the layer went meanwhile.
struct SetupRunShare {
  // Empty until a setup run starts; a source check alone does not fill it. A later run replaces
  // the value, so show() waits for the latest one. This is a copy of the Completer in runSetup(),
  // and completing that one has to reach this one.
  std::optional<Completer<std::optional<QJsonObject>>> running;
};

// The view has two phases. Without result_ it offers the picker, Cancel and Set up; once result_
// is set it is a report with Close as its only button, and runSetup() refuses to start again.
class SeasonSetupDialogView : public QWidget {
 public:
  SeasonSetupDialogView(QorModal& modal, SeasonSetupDialog::Run run, QList<SeasonSetupOption> options,
                        QString seasonName, QStringList stepUps, std::optional<QString> checked,
                        SeasonSetupDialog::CheckSource check, std::shared_ptr<SetupRunShare> share,
                        QPointer<QWidget> context)
      : modal_(modal),
        run_(std::move(run)),
        options_(std::move(options)),
        seasonName_(std::move(seasonName)),
        checked_(std::move(checked)),
        check_(std::move(check)),
        share_(std::move(share)),
        context_(std::move(context)) {
    using namespace ui;
    setObjectName(QStringLiteral("season-setup-dialog"));
    // The content at most 380 wide, inside the dialog's padding.
    setMinimumWidth(380 + 2 * QorSpace::s24);
    setMaximumWidth(380 + 2 * QorSpace::s24);
    // Reads options_ because the parameter has been moved from. previous_ has to be set before the
    // picker looks up its row below.
    previous_ = initialSetupSource(options_);

    picker_ = new QComboBox;
    picker_->setObjectName(QStringLiteral("season-setup-previous"));
    picker_->setAccessibleName(QStringLiteral("Copy divisions and teams from"));
    for (const SeasonSetupOption& o : options_)
      picker_->addItem(o.name + QStringLiteral(" \u00b7 ") + spacedStatus(o.status), o.id);
    picker_->addItem(QStringLiteral("None (season already has divisions)"), QString());
    // findData() gives -1 when no row carries the id, and max() turns that into the first row.
    picker_->setCurrentIndex(std::max(0, picker_->findData(previous_)));
    picker_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // activated() is sent for a user's choice, not for setCurrentIndex(). The error belonged to
    // the earlier source, so it goes when another is chosen.
    connect(picker_, &QComboBox::activated, this, [this](int index) {
      previous_ = picker_->itemData(index).toString();
      error_.reset();
      refresh();
    });

    std::vector<Item> stepUpLines;
    for (int i = 0; i < stepUps.size(); ++i)
      stepUpLines.push_back(Item(text(stepUps[i], QorType::font(13), &QorColors::textSecondary,
                                      QStringLiteral("season-setup-step-up-%1").arg(i))));

    errorLine_ = text(QString(), QorType::font(13), &QorColors::error, QStringLiteral("season-setup-error"));
    resultSlot_ = new Slot;

    QPointer<QorModal> layer(&modal_);
    cancel_ = qorButton(QStringLiteral("Cancel"), QStringLiteral("season-setup-cancel"), QorButtonKind::text);
    // Closes without a value, so show() goes on to look at the share. After a failed run that
    // holds nullopt, and the caller gets no answer.
    connect(cancel_, &QPushButton::clicked, this, [layer] {
      if (layer) layer->close();
    });
    confirm_ = qorButton(QStringLiteral("Set up"), QStringLiteral("season-setup-confirm"), QorButtonKind::filled);
    QPointer<SeasonSetupDialogView> self(this);
    connect(confirm_, &QPushButton::clicked, this, [self] { startDetached(runSetup(self)); });
    close_ = qorButton(QStringLiteral("Close"), QStringLiteral("season-setup-close"), QorButtonKind::filled);
    // Hands result_ to the layer, so show() returns an answer here just as it does when the layer
    // closes by itself after a full placement.
    connect(close_, &QPushButton::clicked, this, [self, layer] {
      if (self && layer && self->result_) layer->close(QVariant(*self->result_));
    });
    for (QPushButton* b : {cancel_, confirm_, close_}) b->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);

    auto* body = Column{
        gap(QorSpace::s12),
        text(QStringLiteral(
                 "1. Copies the divisions of the chosen season.\n2. Moves every team of that season to the same tier "
                 "here.\n3. Records each team's enrolment for this season.\n4. Generates each team's season "
                 "objectives.\nSafe to re-run: nothing is copied or generated twice.\nDecide the chosen season's "
                 "promotion / relegation first (Promo / Rel, or Skip): its teams cannot move divisions once they are "
                 "here.\nEach placed team's riders get one Mail, and #league-announcements gets one post."),
             QorType::font(13), &QorColors::textSecondary, QStringLiteral("season-setup-explanation")),
        caption(QStringLiteral("COPY DIVISIONS AND TEAMS FROM"), &QorColors::textMuted),
        picker_,
        when(!stepUps.isEmpty(), Item(caption(QStringLiteral("STEP-UPS TAKEN (%1)").arg(stepUps.size()),
                                              &QorColors::textMuted))),
        Item(std::move(stepUpLines)),
        errorLine_,
        resultSlot_,
    }.widget();

    Column{padding(QorSpace::s24),
           gap(QorSpace::s16),
           text(QStringLiteral("Set up %1").arg(seasonName_), QorType::headingStyle().font, &QorColors::textPrimary,
                QStringLiteral("season-setup-title")),
           body,
           new QorDialogActions({cancel_, confirm_, close_})}
        .into(this);
    // Hides Close and the empty error line before the dialog is first seen.
    refresh();
  }

  // Static and given a guarded pointer, since the view can be destroyed at either co_await. The
  // test of busy_ and result_ keeps a second click from starting another run during the first or
  // after a finished one.
  static QCoro::Task<> runSetup(QPointer<SeasonSetupDialogView> self) {
    if (!self || self->busy_ || self->result_) co_return;
    // Set up places teams for good: the dialog stays until it is answered.
    WriteInFlight write(self, &self->busy_, {self->picker_, self->cancel_, self->confirm_});
    self->error_.reset();
    self->refresh();
    const QString source = self->previous_;
    // The check is skipped for the "None" row, without a check_ callback, or when this source was
    // the last one checked. checked_ remembers a single id: after A passes, a run from B and then
    // from A again checks A once more. An unset checked_ differs from any source.
    if (!source.isEmpty() && self->check_ && self->checked_ != source) {
      auto checking = self->check_(source);
      Settled<std::optional<QString>> checked = co_await settle(std::move(checking));
      // With the dialog gone during the check, the setup itself is not started.
      if (!self) co_return;
      std::optional<QString> refusal;
      // A check that fails counts as a refusal too. One that succeeds gives either the text of its
      // refusal or nullopt, which lets the run go ahead.
      if (checked.failure)
        refusal = friendlyErrorText(checked.failure);
      else
        refusal = *checked.value;
      if (refusal) {
        write.end();
        self->error_ = refusal;
        self->refresh();
        co_return;
      }
      // Checked now: another run from the same source needs no second check.
      self->checked_ = source;
    }
    // Kept outside the dialog: the outcome is told even when the layer went.
    Completer<std::optional<QJsonObject>> done;
    const std::shared_ptr<SetupRunShare> share = self->share_;
    // Set before run() is called: if the layer went during the run with this still empty, show()
    // would return no answer at once. The locals that follow are copied now because self may be
    // null after the wait.
    share->running = done;
    const QPointer<QWidget> context = self->context_;
    const QPointer<QorModal> layer(&self->modal_);
    const SeasonSetupDialog::Run run = self->run_;
    auto running = run(source);
    Settled<QJsonObject> got = co_await settle(std::move(running));
    if (got.failure) {
      // Completed before any return on this path, so a show() waiting on the share is released
      // after a failure too.
      done.complete(std::nullopt);
      const QString friendly = friendlyErrorText(got.failure);
      // With the dialog gone or closing, its error line is of no use, so the message goes to the
      // widget that opened it, if that still exists.
      if (!self || !layer || layer->isClosing()) {
        if (context) showErrorSnackBar(context, friendly);
        co_return;
      }
      write.end();
      showErrorSnackBar(self, friendly);
      // The snack bar passes, but this line stays. result_ is still empty, so Set up can be
      // pressed again.
      self->error_ = friendly;
      self->refresh();
      co_return;
    }
    const QJsonObject answer = *got.value;
    const bool unplaced = !unplacedTeamIds(answer).isEmpty();
    write.succeeded();
    // The message appears on the dialog while it exists, else on the opener; with both gone it is
    // skipped.
    QWidget* snackHost = self ? static_cast<QWidget*>(self.data()) : context.data();
    if (snackHost) {
      if (unplaced)
        showWarningSnackBar(snackHost, setupResultSummary(answer));
      else
        showSnackBar(snackHost, setupResultSummary(answer));
    }
    // Completed for each successful run, even with the layer still up. If the layer is taken down
    // while the unplaced teams are listed, show() finds the answer here.
    done.complete(answer);
    if (!self || !layer || layer->isClosing()) co_return;
    if (!unplaced) {
      layer->close(QVariant(answer));
      co_return;
    }
    write.end();
    // Set before the two calls below: showResult() dereferences it, and refresh() uses it to swap
    // Cancel and Set up for Close.
    self->result_ = answer;
    self->showResult();
    self->refresh();
  }

 private:
  void showResult() {
    using namespace ui;
    std::vector<Item> ids;
    const QStringList unplaced = unplacedTeamIds(*result_);
    for (int i = 0; i < unplaced.size(); ++i) {
      auto* line = new QorTextLine(unplaced[i]);
      line->setObjectName(QStringLiteral("season-setup-unplaced-%1").arg(i));
      line->setTextFont(QorType::font(13));
      line->setColor(&QorColors::textPrimary);
      line->setTabular(true);
      line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      ids.push_back(Item(line));
    }
    resultSlot_->set(Column{gap(QorSpace::s8),
                            text(setupResultSummary(*result_), QorType::font(13, 600), &QorColors::textPrimary,
                                 QStringLiteral("season-setup-summary")),
                            caption(QStringLiteral("UNPLACED TEAMS"), &legibleWarning),
                            Item(std::move(ids)),
                            text(QStringLiteral("Left on their old division: add the missing tier or move them by "
                                                "hand, then run setup again."),
                                 QorType::font(12), &QorColors::textMuted, QStringLiteral("season-setup-unplaced-note"))}
                         .widget());
  }

  // result_ decides which buttons are visible and busy_ which are enabled. The picker needs both
  // to be clear, so the source cannot change under a run or a report.
  void refresh() {
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
    const bool done = result_.has_value();
    picker_->setEnabled(!busy_ && !done);
    cancel_->setVisible(!done);
    confirm_->setVisible(!done);
    close_->setVisible(done);
    cancel_->setEnabled(!busy_);
    confirm_->setEnabled(!busy_);
    setButtonBusy(confirm_, busy_, QStringLiteral("Set up"));
  }

  QorModal& modal_;
  SeasonSetupDialog::Run run_;
  QList<SeasonSetupOption> options_;
  QString seasonName_;
  std::optional<QString> checked_;
  SeasonSetupDialog::CheckSource check_;
  std::shared_ptr<SetupRunShare> share_;
  QPointer<QWidget> context_;
  QString previous_;
  bool busy_ = false;
  std::optional<QString> error_;
  std::optional<QJsonObject> result_;
  QComboBox* picker_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  Slot* resultSlot_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace

// Only 1 takes the singular: "1 stage", but "0 stages" and "2 stages". The restart dialog builds
// its count lines with this too.
QString plural(qint64 n, const QString& singular, const QString& pluralForm) {
  return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? singular : pluralForm);
}

// The arg() calls fill %1 to %5 in turn, so their order must follow the text. A count missing from
// the result prints as 0.
QString setupResultSummary(const QJsonObject& result) {
  return QStringLiteral("Set up: %1 divisions copied \u00b7 %2 teams placed \u00b7 %3 enrolled \u00b7 %4 slates (%5 unplaced)")
      .arg(count(result, "divisions_copied"))
      .arg(count(result, "teams_placed"))
      .arg(count(result, "enrollments_created"))
      .arg(count(result, "slates_generated"))
      .arg(count(result, "teams_unplaced"));
}

// Ids may arrive as text or as numbers. Numbers are printed with up to 17 significant digits, so
// 1234567 stays "1234567" where the default of six would give "1.23457e+06". Nulls are skipped,
// and a missing list gives an empty result.
QStringList unplacedTeamIds(const QJsonObject& result) {
  QStringList out;
  for (const QJsonValue& v : result.value(QStringLiteral("unplaced_team_ids")).toArray()) {
    if (v.isString())
      out << v.toString();
    else if (v.isDouble())
      out << QString::number(v.toDouble(), 'g', 17);
    else if (!v.isNull() && !v.isUndefined())
      out << v.toVariant().toString();
  }
  return out;
}

// Takes the first completed or archived season in list order, else the first of the list. For an
// active A, a completed B and an archived C the result is B. No options give an empty id.
QString initialSetupSource(const QList<SeasonSetupOption>& options) {
  if (options.isEmpty()) return {};
  for (const SeasonSetupOption& o : options)
    if (o.status == u"completed" || o.status == u"archived") return o.id;
  return options.first().id;
}

QCoro::Task<std::optional<QJsonObject>> SeasonSetupDialog::show(QWidget* context, Run run,
                                                                QList<SeasonSetupOption> options, QString seasonName,
                                                                QStringList stepUps,
                                                                std::optional<QString> checkedSourceId,
                                                                CheckSource checkSource) {
  // Shared by this coroutine and the view, so it outlives whichever of the two ends first.
  auto share = std::make_shared<SetupRunShare>();
  const QPointer<QWidget> ctx(context);
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [run, options, seasonName, stepUps, checkedSourceId, checkSource, share,
                               ctx](QorModal& modal) -> QWidget* {
    return new SeasonSetupDialogView(modal, run, options, seasonName, stepUps, checkedSourceId, checkSource, share, ctx);
  };
  auto shown = showQorDialog<QJsonObject>(context, std::move(builder), /*barrierDismissible=*/false);
  std::optional<QJsonObject> answer = co_await std::move(shown);
  // An answer handed over by the layer wins; the share matters only when the layer closed without
  // one.
  if (answer) co_return answer;
  // Taken down while a run was on its way: its outcome, once it is in.
  if (share->running) {
    const Completer<std::optional<QJsonObject>> running = *share->running;
    co_return co_await running;
  }
  co_return std::nullopt;
}

}  // namespace qor
