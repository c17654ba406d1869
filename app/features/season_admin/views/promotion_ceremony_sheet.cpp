/*
 * Shows which teams a season's final standings promote, relegate or keep, and applies those moves
 * once the user has confirmed them. PromotionCeremonySheet::show() opens the view in a draggable
 * sheet; the view's constructor starts load(), which reads the proposal and then the team names.
 * load(), apply() and the toggle change the view's fields and then call refresh(), which redraws
 * the body, the error line and the button from them. apply() also records its outcome in a
 * CeremonyShare held jointly with show(), so the caller can still learn it after the sheet has
 * gone. The coroutines can outlive the view, so they hold it by QPointer and test it again after a
 * wait before touching it.
 */
#include "app/features/season_admin/views/promotion_ceremony_sheet.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "app/core/league/league_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/record_format_error.h"
#include "app/core/widgets/confirm_sheet.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/overlay/write_in_flight.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/season_admin/views/season_view_parts.h"
#include "lib/base/async.h"
#include "lib/base/checked_number.h"
#include "lib/base/error.h"
#include "lib/base/load_ticket.h"
#include "lib/base/log.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace qor {

namespace {

using namespace seasonview;

const QString kArea = QStringLiteral("PromotionCeremony");
// Shown beside the dots and also set as the button's accessible name, so both say the same while
// the button's own text is empty.
const QString kApplyingText = QStringLiteral("Applying\u2026");

// The proposal as the procedure gives it: a list of objects (nothing is none).
QCoro::Task<QList<QJsonObject>> readProposal(QString seasonId) {
  const QJsonObject args{{QStringLiteral("p_season_id"), seasonId}};
  const QJsonValue answer = co_await SupabaseService::client().rpc(QStringLiteral("fn_propose_season_movement"), args);
  QList<QJsonObject> rows;
  if (answer.isNull() || answer.isUndefined()) co_return rows;
  if (!answer.isArray()) throw RecordFormatError(QStringLiteral("the proposal is not a list"));
  for (const QJsonValue& v : answer.toArray()) {
    // One malformed row fails the whole read, so load() shows an error instead of a shortened list
    // of moves.
    if (!v.isObject()) throw RecordFormatError(QStringLiteral("a proposal row is not an object"));
    rows.append(v.toObject());
  }
  co_return rows;
}

// The names of the rows' teams; a failed read gives none (the cards fall
// back to the shortened id).
QCoro::Task<QHash<QString, QString>> readTeamNames(QList<QJsonObject> rows) {
  QStringList ids;
  for (const QJsonObject& row : rows) {
    const QJsonValue id = row.value(QStringLiteral("team_id"));
    // Each id is asked for once. A row without a string id adds nothing here and is later labelled
    // by movementTeamLabel() without a name lookup.
    if (id.isString() && !ids.contains(id.toString())) ids << id.toString();
  }
  // With no ids there is nothing to look up, so no request is sent.
  if (ids.isEmpty()) co_return QHash<QString, QString>{};
  auto reading = SupabaseService::client()
                     .from(QStringLiteral("teams"))
                     .select(QStringLiteral("id, name"))
                     .in(QStringLiteral("id"), ids)
                     .execute();
  // settle() hands a failed read back as a value, which is logged and answered with no names.
  // load() awaits this function without a settle of its own, so a failure thrown from here would
  // leave it stuck in its loading state.
  Settled<backend::RestResult> got = co_await settle(std::move(reading));
  if (got.failure) {
    log(kArea, QStringLiteral("team names unread: ") + errorText(got.failure));
    co_return QHash<QString, QString>{};
  }
  co_return teamNamesById(got.value->rows());
}

// A missing or non-string reason comes back as an empty string. That matches none of "promoted",
// "relegated" and "stayed", so such a row is neither counted nor given a card.
QString reasonOf(const QJsonObject& row) {
  return row.value(QStringLiteral("reason")).toString();
}

// A team's card: its movement's icon in a tinted circle, the label, and the
// final position and points.
class CeremonyTeamCard : public QWidget {
 public:
  // Takes finished texts, so the caller decides what the detail says; an empty detail leaves its
  // line out and the card shows the label alone.
  CeremonyTeamCard(const QString& label, const QString& detail, char16_t icon, ColorSource tone) {
    using namespace ui;
    auto* disc = new Disc(icon, tone);
    auto* name = new QorTextLine(label);
    name->setObjectName(QStringLiteral("ceremony-row-label"));
    name->setTextFont(QorType::font(14, 700));
    name->setColor(&QorColors::textPrimary);
    // The Ignored width policy keeps a long team name from setting the card's minimum width; the
    // line takes whatever width the row has left.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* sub = new QorTextLine(detail);
    sub->setObjectName(QStringLiteral("ceremony-row-detail"));
    sub->setTextFont(QorType::font(12));
    sub->setColor(&QorColors::textMuted);
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Row{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s12), align(Item(disc), Qt::AlignVCenter),
        grow(Column{gap(2), name, when(!detail.isEmpty(), Item(sub))})}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(QorColors::surface());
    // The one-pixel pen is centred on the path, so the half-pixel inset keeps the border inside
    // the widget. At a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 1 and
    // 99 to 100; without the inset its outer half would be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }

 private:
  class Disc : public QWidget {
   public:
    Disc(char16_t icon, ColorSource tone) : icon_(icon), tone_(std::move(tone)) { setFixedSize(24, 24); }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      p.setRenderHint(QPainter::Antialiasing);
      // The tone is asked for at each paint, not stored as a colour, so a repaint picks up the
      // current theme. Only this copy is made translucent; the icon below uses the full tone.
      QColor fill = tone_();
      fill.setAlphaF(0.18);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawEllipse(QRectF(rect()));
      drawMaterialIcon(p, QRectF(rect()), icon_, 14, tone_());
    }

   private:
    char16_t icon_;
    ColorSource tone_;
  };
};

// Owned jointly by the view and show(), so it outlives whichever ends first. `applying` is empty
// until a confirmed apply is about to be sent, and is then completed with true for applied or
// false for failed.
struct CeremonyShare {
  std::optional<Completer<bool>> applying;
};

class PromotionCeremonyView : public SheetGround {
 public:
  // The view keeps a copy of `share` and a guarded pointer to `context`, because apply() may need
  // both after the layer is gone. `modal` is held by reference; the close handler goes through a
  // guarded pointer to it instead.
  PromotionCeremonyView(QorModal& modal, QString seasonId, QString seasonName, std::shared_ptr<CeremonyShare> share,
                        QPointer<QWidget> context)
      : modal_(modal),
        seasonId_(std::move(seasonId)),
        seasonName_(std::move(seasonName)),
        share_(std::move(share)),
        context_(std::move(context)) {
    using namespace ui;
    setObjectName(QStringLiteral("ceremony-sheet"));
    QFont capsFont = QorType::font(12, 800);
    capsFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QPointer<QorModal> layer(&modal_);
    QPointer<PromotionCeremonyView> self(this);
    // Closing answers true once the moves were applied and false before that; show() passes this
    // value on. The handler tests applying_ itself, so a click during the write does nothing even
    // if the button's enabled state has not caught up.
    close_ = TapTarget::icon(kClose, [self, layer] {
      if (self && layer && !self->applying_) layer->close(QVariant(self->appliedCount_.has_value()));
    }, QStringLiteral("Close"), std::nullopt, QStringLiteral("ceremony-close"));
    auto* header = Row{gap(QorSpace::s12),
                       grow(Column{gap(2), text(QStringLiteral("SEASON FINAL"), capsFont, &QorColors::textMuted),
                                   text(seasonName_, QorType::titleStyle().font, &QorColors::textPrimary,
                                        QStringLiteral("ceremony-season-name"))}),
                       align(Item(close_), Qt::AlignTop)}
                       .widget();
    body_ = new Slot;
    errorLine_ = text(QString(), QorType::font(13), &QorColors::error, QStringLiteral("ceremony-error"));
    // The gavel is drawn by refresh(), which gives way to the dots while applying.
    apply_ = qorButton(QString(), QStringLiteral("ceremony-apply"), QorButtonKind::filled, QorButtonTone::accent);
    apply_->setMinimumHeight(48);
    apply_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* dots = new QorSpinner(22, QorColors::onPrimary(), /*dots=*/true);
    dots->setObjectName(QStringLiteral("ceremony-applying-dots"));
    // The label as the kit draws a disabled button's (the button is disabled while applying).
    auto* applyingLabel = text(kApplyingText, QorStyles::button(QorButtonKind::filled).font,
                               [] { return QorStyles::button(QorButtonKind::filled).disabledForeground; },
                               QStringLiteral("ceremony-applying"));
    applyingLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyingDots_ = Row{gap(QorSpace::s8), Stretch{}, align(Item(dots), Qt::AlignVCenter),
                        align(Item(applyingLabel), Qt::AlignVCenter), Stretch{}}
                        .widget();
    // The dots row lies on top of the button, so mouse events have to pass through it to reach the
    // button.
    applyingDots_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* applyInside = new QVBoxLayout(apply_);
    applyInside->setContentsMargins(0, 0, 0, 0);
    applyInside->addWidget(applyingDots_);
    connect(apply_, &QPushButton::clicked, this, [self] { startDetached(apply(self)); });
    Column{padding(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s24),
           gap(QorSpace::s12),
           header,
           grow(body_),
           errorLine_,
           apply_}
        .into(this);
    body_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Some colours are fixed when a widget is built, such as the gavel's and the check mark's, so
    // a theme change has to go through refresh() to renew them. With `this` as the context object
    // the connection ends with the view.
    connect(&qorThemeChanges(), &Notifier::changed, this, [this] { refresh(); });
    refresh();
    startDetached(load(self));
  }

  // Publishes rows and names together at the end, so the spinner stays until both reads are over
  // and no card appears first with a shortened id and then changes. It must be started on the GUI
  // thread, as it touches widgets directly.
  static QCoro::Task<> load(QPointer<PromotionCeremonyView> self) {
    if (!self) co_return;
    // An answer is taken only while its ticket is the newest, so if load() is started again a
    // slower earlier read cannot overwrite the later one. The test is repeated after each of the
    // two waits.
    const LoadTicket ticket = self->loads_.take();
    self->loading_ = true;
    self->error_.reset();
    self->refresh();
    const QString id = self->seasonId_;
    auto proposing = readProposal(id);
    Settled<QList<QJsonObject>> rows = co_await settle(std::move(proposing));
    if (!self || !ticket.isNewest()) co_return;
    if (rows.failure) {
      self->loading_ = false;
      self->error_ = friendlyErrorText(rows.failure);
      // Without rows canApply() is false, so the apply button stays visible but disabled beside
      // the error.
      self->rows_.clear();
      self->refresh();
      co_return;
    }
    auto naming = readTeamNames(*rows.value);
    const QHash<QString, QString> names = co_await std::move(naming);
    if (!self || !ticket.isNewest()) co_return;
    self->rows_ = *rows.value;
    self->teamNames_ = names;
    self->loading_ = false;
    self->refresh();
  }

  // Runs from the click through the confirmation to the backend's answer. A failure leaves the
  // proposal in place with its error, and the button can be used again; a success sets
  // appliedCount_, which rules out a second run from this sheet.
  static QCoro::Task<> apply(QPointer<PromotionCeremonyView> self) {
    if (!self || self->applying_ || !self->canApply()) co_return;
    const QString name = self->seasonName_;
    auto asked = confirmApply(self, name);
    const bool yes = co_await std::move(asked);
    // The conditions are tested again because the dialog may have stayed open for a while: the
    // view may be gone, or another confirmed click may already be applying.
    if (!yes || !self || self->applying_ || !self->canApply()) co_return;
    // The movement is decided once: the sheet stays until the backend answered.
    WriteInFlight write(self, &self->applying_, {self->apply_, self->close_});
    self->error_.reset();
    self->refresh();
    const QString id = self->seasonId_;

    // Kept outside the sheet: the outcome is told even when the layer went.
    Completer<bool> done;
    // Stored before the request goes out, so show() finds it however early the sheet is taken
    // down. A second try after a failure stores a fresh completer, since the first one has already
    // been completed with false.
    self->share_->applying = done;
    const QPointer<QWidget> context = self->context_;
    const QJsonObject args{{QStringLiteral("p_season_id"), id}};
    auto applying = SupabaseService::client().rpc(QStringLiteral("fn_apply_season_movement"), args);
    // settle() turns a failed call into a value, so `done` is completed on both paths. If the
    // exception left this coroutine instead, a show() waiting on the completer would not be told
    // the outcome.
    Settled<QJsonValue> got = co_await settle(std::move(applying));
    if (got.failure) {
      log(kArea, QStringLiteral("apply failed: ") + errorText(got.failure));
      done.complete(false);
      // A layer that is already closing is treated like one that has gone: an error line in it
      // would hardly be seen, so the text goes to a snack bar on the widget that opened the sheet.
      // If that widget has gone too, only the log has it.
      const QorModal* layer = self ? QorModal::of(self) : nullptr;
      if (!self || !layer || layer->isClosing()) {
        if (context) showErrorSnackBar(context, friendlyErrorText(got.failure));
        co_return;
      }
      // The write ends before refresh(), which reads applying_ to choose the label and to enable
      // the apply and close buttons.
      write.end();
      self->error_ = friendlyErrorText(got.failure);
      self->refresh();
      co_return;
    }
    // Divisions changed: every cached league value goes.
    LeagueCache::instance().invalidateSeason();
    // The backend has applied it: an answer of another shape is read as 0.
    const QJsonValue answer = *got.value;
    const std::optional<qint64> count = jsonInteger<qint64>(answer, OutOfRange::saturate);
    // A null or undefined answer counts as 0 without a log entry; only a value that is present but
    // unreadable is logged. Neither turns the success into a failure.
    if (!count && !answer.isNull() && !answer.isUndefined())
      log(kArea, QStringLiteral("apply answer unreadable (read as 0)"));
    // Completed after the league cache has been invalidated, so a caller that show() resumes does
    // not reload from the old divisions.
    done.complete(true);
    const QPointer<QorModal> layer(self ? QorModal::of(self) : nullptr);
    if (!self || !layer || layer->isClosing()) {
      // The sheet went meanwhile: the outcome is still told.
      if (context) showSnackBar(context, movementsAppliedText(count.value_or(0)));
      co_return;
    }
    write.end();
    // Having a value is what marks the sheet as applied, so a count of 0 also switches to the
    // applied view and keeps canApply() false.
    self->appliedCount_ = count.value_or(0);
    self->refresh();
  }

 private:
  static QCoro::Task<bool> confirmApply(QPointer<PromotionCeremonyView> self, QString seasonName) {
    if (!self) co_return false;
    ConfirmDialogTexts texts{
        .dialogKey = QStringLiteral("ceremony-confirm-dialog"),
        .heading = QStringLiteral("Apply promotion and relegation?"),
        .headingKey = QStringLiteral("ceremony-confirm-title"),
        .text = QStringLiteral("Teams in %1 move to their new divisions, and #league-announcements gets one post "
                               "listing the moves. This can only be done once per season \u2014 before Set up season "
                               "of the next one.")
                    .arg(seasonName),
        .textKey = QStringLiteral("ceremony-confirm-text"),
        .yes = QStringLiteral("Apply"),
        .yesKey = QStringLiteral("ceremony-confirm-apply"),
        .noKey = QStringLiteral("ceremony-confirm-cancel")};
    ConfirmDialogOptions options;
    co_return co_await confirmInDialog(self, std::move(texts), std::move(options));
  }

  int countOf(const QString& reason) const {
    int n = 0;
    for (const QJsonObject& row : rows_) n += reasonOf(row) == reason;
    return n;
  }

  // Leaves applying_ out, so callers that care about a running write test it as well, as apply()
  // and refresh() do.
  bool canApply() const { return !loading_ && !appliedCount_ && !rows_.isEmpty(); }

  // Builds one group of cards in the order of rows_. An empty title gives a group without a
  // heading, which the "stayed" group uses because its toggle already names it.
  QWidget* section(const QString& reason, const QString& title, ColorSource tone, char16_t icon) {
    using namespace ui;
    std::vector<Item> cards;
    int i = 0;
    for (const QJsonObject& row : rows_) {
      if (reasonOf(row) != reason) continue;
      QStringList detail;
      // A part that is absent or unreadable is left out, not shown as zero. Position 2 with 310
      // points gives "P2 · 310 pts", the points alone give "310 pts", and neither gives an empty
      // detail, which drops the line from the card.
      if (const auto pos = jsonInteger<qint64>(row.value(QStringLiteral("position")), OutOfRange::saturate))
        detail << QStringLiteral("P%1").arg(*pos);
      if (const auto pts = jsonInteger<qint64>(row.value(QStringLiteral("total_points")), OutOfRange::saturate))
        detail << QStringLiteral("%1 pts").arg(*pts);
      auto* card = new CeremonyTeamCard(movementTeamLabel(row, teamNames_), detail.join(QStringLiteral(" \u00b7 ")),
                                        icon, tone);
      // Numbers the cards within their own group, so the first promoted team is
      // "ceremony-row-promoted-0". After the loop `i` equals the number of cards and is shown in
      // the heading.
      card->setObjectName(QStringLiteral("ceremony-row-%1-%2").arg(reason).arg(i++));
      cards.push_back(Item(card));
    }
    QWidget* head = nullptr;
    if (!title.isEmpty()) {
      QFont font = QorType::font(12, 800);
      font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
      head = Row{gap(QorSpace::s8), text(title, font, tone), text(QStringLiteral("\u00b7 %1").arg(i), font, &QorColors::textMuted),
                 Stretch{}}
                 .widget();
      head->setObjectName(QStringLiteral("ceremony-section-") + reason);
      // Both heading texts keep to their preferred width, so the count sits next to the title and
      // the stretch takes the rest of the row.
      for (QWidget* w : head->findChildren<QorStateText*>()) w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    return Column{gap(QorSpace::s8), when(head != nullptr, Item(head)), Item(std::move(cards))}.widget();
  }

  QWidget* proposalView() {
    using namespace ui;
    const int promoted = countOf(QStringLiteral("promoted"));
    const int relegated = countOf(QStringLiteral("relegated"));
    const int stayed = countOf(QStringLiteral("stayed"));
    if (promoted + relegated + stayed == 0)
      return Column{Stretch{},
                    text(QStringLiteral("No standings rows found for this season \u2014 finish at least one stage to "
                                        "compute movements."),
                         QorType::font(14), &QorColors::textMuted, QStringLiteral("ceremony-empty")),
                    Stretch{}}
          .widget();
    // The toggle exists only when some team stays put, and those cards are built only while
    // showStayed_ is set.
    QPointer<PromotionCeremonyView> self(this);
    QPushButton* toggle = nullptr;
    if (stayed > 0) {
      toggle = qorButton(
          QStringLiteral("%1 %2 teams staying put").arg(showStayed_ ? "Hide" : "Show").arg(stayed),
          QStringLiteral("ceremony-stayed-toggle"), QorButtonKind::text, QorButtonTone::accent,
          showStayed_ ? kExpandLess : kExpandMore);
      toggle->setMinimumHeight(QorSize::tapTarget);
      connect(toggle, &QPushButton::clicked, this, [self] {
        if (!self) return;
        // The choice lives in the view because refresh() builds a new body, toggle included; the
        // new toggle carries the other word and arrow.
        self->showStayed_ = !self->showStayed_;
        self->refresh();
      });
    }
    // A function, not a colour, so the heading and the discs can ask for the shade again when the
    // theme changes.
    const ColorSource success = [] { return QorColors::legible(QorColors::success()); };
    return Scroll{gap(QorSpace::s16),
                  when(promoted > 0, Item(section(QStringLiteral("promoted"), QStringLiteral("PROMOTED"), success,
                                                  kArrowUp))),
                  when(relegated > 0, Item(section(QStringLiteral("relegated"), QStringLiteral("RELEGATED"),
                                                   &QorColors::error, kArrowDown))),
                  when(toggle != nullptr, align(Item(toggle), Qt::AlignLeft)),
                  when(stayed > 0 && showStayed_,
                       Item(section(QStringLiteral("stayed"), QString(), &QorColors::textMuted, kRemove))),
                  Stretch{}}
        .widget();
  }

  // Needs appliedCount_ to be set, since it is read without a test; refresh() calls this only in
  // that case.
  QWidget* appliedView() {
    using namespace ui;
    auto* check = new QorIconGlyph(kCheckCircleOutline, 64, QorColors::legible(QorColors::success()));
    check->setObjectName(QStringLiteral("ceremony-applied-icon"));
    auto* count = text(movementsAppliedText(*appliedCount_), QorType::titleStyle().font, &QorColors::textPrimary,
                       QStringLiteral("ceremony-applied-count"));
    count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* note = text(QStringLiteral("Teams now sit in their new divisions for the next season."), QorType::font(14),
                      &QorColors::textMuted, QStringLiteral("ceremony-applied-note"));
    note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* view = Column{Stretch{}, align(Item(check), Qt::AlignHCenter), Space{QorSpace::s12}, count, note, Stretch{}}
                     .widget();
    view->setObjectName(QStringLiteral("ceremony-applied"));
    return view;
  }

  // Can be called at any time and derives everything from the fields, so changing a field without
  // calling it leaves the old picture. For the body, loading comes before applied, and applied
  // before the proposal.
  void refresh() {
    using namespace ui;
    if (loading_) {
      auto* spinner = new QorSpinner(46);
      spinner->setObjectName(QStringLiteral("ceremony-loading"));
      body_->set(Column{Stretch{}, align(Item(spinner), Qt::AlignHCenter), Stretch{}}.widget());
    } else if (appliedCount_) {
      body_->set(appliedView());
    } else {
      body_->set(proposalView());
    }
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
    const int promoted = countOf(QStringLiteral("promoted"));
    const int relegated = countOf(QStringLiteral("relegated"));
    // The nouns stay plural, also for one.
    const QString label = QStringLiteral("Apply %1 promotions, %2 relegations").arg(promoted).arg(relegated);
    // Hidden while loading and after success; a proposal that cannot be applied keeps the button
    // visible but disabled.
    apply_->setVisible(!loading_ && !appliedCount_);
    // While applying the button says so beside its dots, in place of the gavel.
    applyingDots_->setVisible(applying_);
    if (applying_) {
      // The dots row shares the button's area, so the button's own text and icon are emptied or
      // they would be drawn beneath it.
      apply_->setText(QString());
      apply_->setIcon(QIcon());
    } else {
      apply_->setText(label);
      setMaterialButtonIcon(apply_, kGavel, 18, QorColors::onPrimary());
    }
    // With the visible text empty, a screen reader would have nothing to read for the button while
    // it is applying.
    apply_->setAccessibleName(applying_ ? kApplyingText : label);
    apply_->setEnabled(!applying_ && canApply());
    close_->setEnabled(!applying_);
  }

  QorModal& modal_;
  QString seasonId_;
  QString seasonName_;
  std::shared_ptr<CeremonyShare> share_;
  // The widget the sheet was opened from. It is used only for a snack bar once the layer is gone,
  // and may itself have been destroyed by then.
  QPointer<QWidget> context_;
  LoadTickets loads_;
  QList<QJsonObject> rows_;
  QHash<QString, QString> teamNames_;
  // Starts as true, so the first refresh() draws the spinner and canApply() refuses before any
  // proposal has been read.
  bool loading_ = true;
  bool applying_ = false;
  // Shared by load() and apply(): each clears it before its request and sets it on failure, so an
  // old error does not stand beside a new attempt.
  std::optional<QString> error_;
  // Empty until the backend has applied the moves; after that, the number it reported, or 0 if
  // that could not be read.
  std::optional<qint64> appliedCount_;
  bool showStayed_ = false;
  Slot* body_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QPushButton* apply_ = nullptr;
  QWidget* applyingDots_ = nullptr;
  TapTarget* close_ = nullptr;
};

}  // namespace

// Entries that are not objects, or whose id or name is not a string, are skipped, so their teams
// fall back to the shortened id. If an id occurs twice, the later name replaces the earlier one.
QHash<QString, QString> teamNamesById(const QJsonArray& rows) {
  QHash<QString, QString> names;
  for (const QJsonValue& v : rows) {
    if (!v.isObject()) continue;
    const QJsonObject row = v.toObject();
    const QJsonValue id = row.value(QStringLiteral("id"));
    const QJsonValue name = row.value(QStringLiteral("name"));
    if (id.isString() && name.isString()) names.insert(id.toString(), name.toString());
  }
  return names;
}

// Tries the name first, then the start of the id, then a dash. An id "abcdef123456" without a
// known name gives "Team abcdef12"; an id of eight characters or fewer is shown whole, and a row
// without a string id gives "Team —".
QString movementTeamLabel(const QJsonObject& row, const QHash<QString, QString>& names) {
  const QJsonValue id = row.value(QStringLiteral("team_id"));
  if (!id.isString()) return QStringLiteral("Team \u2014");
  const auto found = names.constFind(id.toString());
  if (found != names.constEnd()) return *found;
  return QStringLiteral("Team ") + id.toString().left(8);
}

// Only a count of exactly 1 is singular: 0 gives "0 movements applied", 1 gives "1 movement
// applied" and 2 gives "2 movements applied".
QString movementsAppliedText(qint64 count) {
  return QStringLiteral("%1 movement%2 applied").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// Answers true when the moves were applied, false when the close button was used before that, and
// nothing when the sheet was taken down another way without a successful apply. The answer can
// come later than the sheet's disappearance if a write is still running.
QCoro::Task<std::optional<bool>> PromotionCeremonySheet::show(QWidget* context, QString seasonId, QString seasonName) {
  auto share = std::make_shared<CeremonyShare>();
  // Guarded because the view may use it long after this call, when the opening widget may no
  // longer exist.
  const QPointer<QWidget> ctx(context);
  // A named builder: GCC 12 mishandles a capturing lambda made inside a co_await.
  QorModal::Builder builder = [seasonId, seasonName, share, ctx](QorModal& modal) -> QWidget* {
    modal.setSheetFraction(0.92);
    return new PromotionCeremonyView(modal, seasonId, seasonName, share, ctx);
  };
  auto shown = showQorDraggableSheet(context, std::move(builder));
  const std::optional<QVariant> answer = co_await std::move(shown);
  if (answer && answer->canConvert<bool>()) co_return answer->toBool();
  // Taken down while applying: whether it was applied, once that is known.
  if (share->applying) {
    const Completer<bool> applying = *share->applying;
    // Also covers a sheet dismissed without its close button after the write had ended: a success
    // was completed with true and still answers true, while a failed try was completed with false
    // and falls through to no answer.
    const bool applied = co_await applying;
    if (applied) co_return true;
  }
  co_return std::nullopt;
}

}  // namespace qor
