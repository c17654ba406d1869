/*
 * Shows one rider's stored Zwift values to an admin and lets them be typed over or queued for a
 * new read. The widget draws itself from data_, failure_, loaded_ and busy_, and rebuild()
 * replaces the whole row after a change to them. Reads go through readData() with a ticket, so an
 * older read that ends late is dropped. The two actions are coroutines that hold the row by
 * QPointer, set busy_, call the service, read the data again and only then release busy_.
 */
#include "app/core/zwift/views/admin_zwift_data_row.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/zwift/zwift_data_texts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>

#include <cmath>

namespace qor {

namespace {

// The order is that of the combo box, where "Not known" stands first, so an entry's place in the
// box is its index here plus one.
const QStringList kCategories{QStringLiteral("A+"), QStringLiteral("A"), QStringLiteral("B"),
                              QStringLiteral("C"),  QStringLiteral("D"), QStringLiteral("E")};

// The text tells the admin how long a typed value lasts, which depends on whether the fetcher is
// live.
QString explanation() {
  const QString lead = QStringLiteral("Type what ZwiftPower / ") + kZwiftRatingSiteName + QStringLiteral(" show. ");
  if (zwiftFetcherLive()) return lead + QStringLiteral("The next read from the sites replaces it.");
  return lead + QStringLiteral(
                    "It stays until an admin changes it: Qorvane Dizuro does not read the sites automatically yet.");
}

// The set dialog: closes with {"category", "velo", "reason"} on Save.
QorModal::Builder setDialog(std::optional<QString> category, QString veloText) {
  // Category and text are captured as copies, because the builder runs after setDialog() has
  // returned.
  return [category, veloText](QorModal& modal) -> QWidget* {
    using namespace ui;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("admin-zwift-dialog"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QorColors::surface());
    panel->setPalette(palette);
    auto* title = qorPlainLabel(QStringLiteral("Set Zwift data"), QorType::headingStyle(QorColors::textPrimary()));
    auto* text = qorFlowLabel(explanation(), QorType::bodyStyle(QorColors::textSecondary()),
                              QStringLiteral("admin-zwift-explanation"));
    auto* categories = new QComboBox;
    categories->setObjectName(QStringLiteral("admin-zwift-cat"));
    categories->addItem(QStringLiteral("Not known"));
    categories->addItems(kCategories);
    if (category) {
      // "B" has index 2 here and so selects entry 3 of the box.
      const qsizetype at = kCategories.indexOf(*category);
      if (at >= 0) {
        categories->setCurrentIndex(static_cast<int>(at) + 1);
      } else {
        // A stored category outside the list stays what it is.
        categories->addItem(*category);
        // The box holds seven entries before the addition, so the extra category lands at index 7
        // and is selected. Without it the box would stand on "Not known" and a plain Save would
        // drop the stored category.
        categories->setCurrentIndex(categories->count() - 1);
      }
    }
    auto* velo = new QLineEdit(veloText);
    velo->setObjectName(QStringLiteral("admin-zwift-velo"));
    velo->setPlaceholderText(QStringLiteral("vELO rating (optional)"));
    // This hint only steers on-screen keyboards; what may be saved is decided by readAdminVelo().
    velo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* veloError = qorFlowLabel(QStringLiteral("The vELO rating is a number, like 1450 or 1449.6"),
                                   QorType::captionStyle(QorColors::error()), QStringLiteral("admin-zwift-velo-error"));
    veloError->hide();
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("admin-zwift-reason"));
    reason->setPlaceholderText(QStringLiteral("Why (e.g. \"ZP shows A\")"));
    reason->setMaxLength(500);
    QPushButton* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("admin-zwift-cancel"), QorButtonKind::text);
    QPushButton* save = qorButton(QStringLiteral("Save"), QStringLiteral("admin-zwift-save"), QorButtonKind::filled);
    // One check drives both the error text and the Save button, so they cannot disagree.
    const auto check = [velo, veloError, save] {
      const bool valid = readAdminVelo(velo->text()).valid;
      veloError->setVisible(!valid);
      save->setEnabled(valid);
    };
    QObject::connect(velo, &QLineEdit::textChanged, panel, check);
    QPointer<QorModal> owner(&modal);
    // The empty map has no "save" entry, which set() reads as false and treats as a cancel.
    QObject::connect(cancel, &QPushButton::clicked, panel, [owner] {
      if (owner) owner->close(QVariant(QVariantMap{}));
    });
    QObject::connect(save, &QPushButton::clicked, panel, [owner, categories, velo, reason] {
      // The text is tested again at the click, so an invalid rating cannot leave the dialog even
      // if the button was enabled.
      if (!owner || !readAdminVelo(velo->text()).valid) return;
      QVariantMap values{{QStringLiteral("save"), true},
                         {QStringLiteral("velo"), velo->text()},
                         {QStringLiteral("reason"), reason->text()}};
      // Entry 0, "Not known", is left out of the map, and set() then passes no category at all.
      if (categories->currentIndex() > 0) values.insert(QStringLiteral("category"), categories->currentText());
      owner->close(QVariant(values));
    });
    Column{padding(QorSpace::s24),
           gap(QorSpace::s12),
           title,
           text,
           qorPlainLabel(QStringLiteral("ZwiftPower category"), QorType::captionStyle(QorColors::textSecondary())),
           categories,
           qorPlainLabel(QStringLiteral("vELO rating (optional)"), QorType::captionStyle(QorColors::textSecondary())),
           velo,
           veloError,
           qorPlainLabel(QStringLiteral("Why (e.g. \"ZP shows A\")"), QorType::captionStyle(QorColors::textSecondary())),
           reason,
           Row{gap(QorSpace::s8), Stretch{}, cancel, save}}
        .into(panel);
    // The first run sets the state for the starting text, as textChanged has not fired for it. An
    // empty text is valid, so Save starts enabled for a rider without a rating.
    check();
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(480);
    return panel;
  };
}

}  // namespace

QString adminVeloText(const std::optional<double>& velo) {
  if (!velo || !std::isfinite(*velo)) return {};
  // 1449.6 becomes "1449.6" and 1450.0 becomes "1450". set() compares against this text to see
  // whether the admin changed the rating.
  return QString::number(*velo, 'g', QLocale::FloatingPointShortest);
}

AdminVeloInput readAdminVelo(const QString& text) {
  const QString trimmed = text.trimmed();
  // The default result means no rating and valid, so clearing the field is an accepted input,
  // unlike a text that cannot be read.
  if (trimmed.isEmpty()) return {};
  bool ok = false;
  // The C locale makes the dot the decimal sign whatever the system's language: "1449.6" is read,
  // "1449,6" is refused.
  const double value = QLocale::c().toDouble(trimmed, &ok);
  // Texts such as "inf" and "nan" convert without an error, so the finite test is needed besides
  // `ok`.
  if (!ok || !std::isfinite(value)) return {std::nullopt, false};
  return {value, true};
}

AdminZwiftDataRow::AdminZwiftDataRow(QString riderId, QWidget* parent) : QWidget(parent), riderId_(std::move(riderId)) {
  setObjectName(QStringLiteral("admin-zwift-data"));
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // The row is drawn once before the read starts, with the "…" line and "Set…" disabled, so it has
  // content while waiting.
  rebuild();
  reload();
}

void AdminZwiftDataRow::reload() {
  // Taking a new ticket makes earlier ones outdated, so with two reads under way only the later
  // one changes the row.
  startDetached(readData(QPointer<AdminZwiftDataRow>(this), tickets_.take()));
}

QCoro::Task<> AdminZwiftDataRow::readData(QPointer<AdminZwiftDataRow> self, LoadTicket ticket) {
  Settled<std::optional<RiderZwiftData>> read = co_await settle(ZwiftDataService::instance().riderZwift(self->riderId_));
  // After the wait the row may be gone, or a newer read may have started; either way this result
  // must not be stored.
  if (!self || !ticket.isNewest()) co_return;
  if (read.failure) {
    log(u"ZwiftData", QStringLiteral("admin Zwift data read failed: ") + errorText(read.failure));
    // data_ keeps its last value on a failure, but rebuild() shows the error instead and set()
    // refuses to start from it.
    self->failure_ = read.failure;
  } else {
    self->data_ = *read.value;
    self->failure_ = nullptr;
  }
  // This means that a read has ended, not that it succeeded; failure_ tells the two apart.
  self->loaded_ = true;
  self->rebuild();
}

// Missing values are skipped, so the line can be as short as "B" or as long as "B · 1450 · date ·
// set by an admin". The rating is rounded for display only: 1449.6 reads 1450 here, while the
// dialog starts from the exact number.
QString AdminZwiftDataRow::line() const {
  if (!loaded_) return QStringLiteral("…");
  if (!data_ || !data_->hasData()) return QStringLiteral("No Zwift data");
  QStringList pieces;
  if (data_->zpCategory) pieces << *data_->zpCategory;
  if (data_->velo) pieces << QString::number(std::llround(*data_->velo));
  if (data_->fetchedAt) pieces << zwiftShortDate(*data_->fetchedAt);
  if (data_->source == QStringLiteral("admin")) pieces << QStringLiteral("set by an admin");
  return pieces.join(QStringLiteral(" · "));
}

QCoro::Task<> AdminZwiftDataRow::refreshRider(QPointer<AdminZwiftDataRow> self) {
  // busy_ is tested and set with no wait in between, so a second click cannot start a second
  // request.
  if (!self || self->busy_) co_return;
  self->busy_ = true;
  self->rebuild();
  Settled<void> done = co_await settle(ZwiftDataService::instance().adminRefresh(self->riderId_));
  if (!self) co_return;
  if (done.failure) {
    showSnackBar(self, friendlyErrorText(done.failure));
  } else {
    showSnackBar(self, QStringLiteral("Queued for the next read"));
    // The row stays busy during this read. If the read fails, readData() stores the failure and
    // returns normally, so busy_ is still cleared below.
    co_await readData(self, self->tickets_.take());
  }
  // readData() waited too, so the row may have gone since the last check.
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

QCoro::Task<> AdminZwiftDataRow::set(QPointer<AdminZwiftDataRow> self) {
  // Starting with unknown data could overwrite stored values with blanks, so a completed read
  // without failure is required.
  if (!self || self->busy_ || self->failure_ || !self->loaded_) co_return;
  // A copy is kept because a reload can replace data_ while the dialog is open; the comparison
  // below must use what the dialog started from.
  const std::optional<RiderZwiftData> stored = self->data_;
  const QString startText = adminVeloText(stored ? stored->velo : std::nullopt);
  QorModal::Builder dialog = setDialog(stored ? stored->zpCategory : std::nullopt, startText);
  const std::optional<QVariantMap> answer = co_await showQorDialog<QVariantMap>(self, std::move(dialog));
  // A dialog closed without a result gives no answer, and Cancel gives a map without "save"; both
  // end here with nothing written.
  if (!self || !answer || !answer->value(QStringLiteral("save")).toBool()) co_return;
  // Trimmed so that stray spaces do not count as a change. If the dialog opened with "1449.6" and
  // that text comes back, the stored number is sent; "1450" is parsed anew, and an emptied field
  // sends no rating.
  const QString veloText = answer->value(QStringLiteral("velo")).toString().trimmed();
  AdminZwiftValues values;
  values.reason = answer->value(QStringLiteral("reason")).toString().trimmed();
  // An untouched rating goes back exactly as stored.
  values.velo = veloText == startText && stored ? stored->velo : readAdminVelo(veloText).value;
  if (answer->contains(QStringLiteral("category"))) values.zpCategory = answer->value(QStringLiteral("category")).toString();
  // The row turns busy only now, so a cancelled dialog leaves it unchanged.
  self->busy_ = true;
  self->rebuild();
  Settled<void> done = co_await settle(ZwiftDataService::instance().adminSet(self->riderId_, values));
  if (!self) co_return;
  if (done.failure) {
    showSnackBar(self, friendlyErrorText(done.failure));
  } else {
    showSnackBar(self, QStringLiteral("Zwift data saved"));
    co_await readData(self, self->tickets_.take());
  }
  if (!self) co_return;
  self->busy_ = false;
  self->rebuild();
}

void AdminZwiftDataRow::rebuild() {
  using namespace ui;
  if (shown_) {
    // Hidden at once so that old and new content never stand side by side, and deleted later
    // because rebuild() may run inside a click on one of its buttons.
    shown_->hide();
    shown_->deleteLater();
  }
  shown_ = new QWidget;
  QPointer<AdminZwiftDataRow> self(this);
  QLabel* label = qorPlainLabel(QStringLiteral("Zwift data"), QorType::captionStyle(QorColors::textMuted(), 600));
  label->setFixedWidth(120);
  QWidget* value = nullptr;
  if (failure_) {
    value = new LoadErrorView(failure_, QStringLiteral("the rider's Zwift data"), [self] {
      if (self) self->reload();
    }, true);
    value->setObjectName(QStringLiteral("admin-zwift-error"));
  } else {
    value = qorFlowLabel(line(), QorType::captionStyle(QorColors::textPrimary(), 600),
                         QStringLiteral("admin-zwift-data-line"));
  }
  // Stays null unless the fetcher is live, and the row below then leaves the button out.
  QPushButton* refresh = nullptr;
  if (zwiftFetcherLive()) {
    refresh = qorButton(QStringLiteral("Refresh"), QStringLiteral("admin-zwift-refresh"), QorButtonKind::text);
    refresh->setEnabled(!busy_);
    connect(refresh, &QPushButton::clicked, this, [self] {
      if (self) startDetached(refreshRider(self));
    });
  }
  QPushButton* setButton = qorButton(QStringLiteral("Set…"), QStringLiteral("admin-zwift-set"), QorButtonKind::text);
  // These are the same conditions set() tests on entry, so the button is not offered when a click
  // would do nothing.
  setButton->setEnabled(!busy_ && loaded_ && !failure_);
  connect(setButton, &QPushButton::clicked, this, [self] {
    if (self) startDetached(set(self));
  });
  Row{gap(QorSpace::s12), align(label, Qt::AlignVCenter), grow(value),
      when(refresh != nullptr, align(refresh, Qt::AlignVCenter)), align(setButton, Qt::AlignVCenter)}
      .into(shown_);
  layout_->addWidget(shown_);
}

}  // namespace qor
