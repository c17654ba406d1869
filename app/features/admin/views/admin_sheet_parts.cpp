/*
 * Builds the text lines, framed sections, value rows and ledger lists of the admin sheets, turns
 * loosely typed JSON into display text, and runs the load and action cycle of AdminDetailSheet. A
 * subclass supplies read(), header() and sections(); the base keeps the flags, and rebuild() makes
 * a new content widget from them after a change. A read ends in loadSucceeded() or loadFailed().
 * An action starts with begin() and ends in failAction() or actionDone(), which both reach end()
 * while the sheet lives.
 */
#include "app/features/admin/views/admin_sheet_parts.h"

#include "app/core/errors/error_texts.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/load_error_view.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/scroll_anchor.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {
constexpr int kLabelWidth = 120;
constexpr int kLedgerShown = 10;

// Nothing is checked here: "Grant" closes the modal with the field's text as typed, even when
// empty. adminGrantAmount() is the parser for such text. Object names are derived from `key`, so
// key "grant" gives "grant-amount", "grant-cancel" and "grant-confirm".
QWidget* buildAmountDialog(QorModal& modal, const QString& title, const QString& hint, const QString& key) {
  using namespace ui;
  auto* body = new QWidget;
  body->setObjectName(key);
  body->setMinimumWidth(320);
  body->setMaximumWidth(480);
  auto* field = new QLineEdit;
  field->setObjectName(key + QStringLiteral("-amount"));
  field->setPlaceholderText(hint);
  field->setAccessibleName(QStringLiteral("Amount"));
  auto* label = adminLine(QStringLiteral("Amount"), QorType::font(12, 600), &QorColors::textSecondary);
  QPointer<QorModal> layer(&modal);
  auto* cancel = qorButton(QStringLiteral("Cancel"), key + QStringLiteral("-cancel"), QorButtonKind::text);
  QObject::connect(cancel, &QPushButton::clicked, body, [layer] {
    if (layer) layer->close();
  });
  auto* grant = qorButton(QStringLiteral("Grant"), key + QStringLiteral("-confirm"), QorButtonKind::filled);
  QObject::connect(grant, &QPushButton::clicked, body, [layer, field] {
    // The isClosing() test keeps a second press, or Enter right after a click, from closing the
    // modal again with another value.
    if (layer && !layer->isClosing()) layer->close(QVariant(field->text()));
  });
  // Enter goes through the button's click, so both ways of confirming share the one guarded
  // handler.
  QObject::connect(field, &QLineEdit::returnPressed, grant, &QPushButton::click);
  Column{padding(QorSpace::s24), gap(QorSpace::s12),
         adminLine(title, QorType::headingStyle().font, &QorColors::textPrimary, key + QStringLiteral("-title")),
         label, field, new QorDialogActions({cancel, grant})}
      .into(body);
  return body;
}

}  // namespace

QorTextLine* adminLine(const QString& text, const QFont& font, ColorSource color, const QString& key) {
  auto* line = new QorTextLine(text);
  if (!key.isEmpty()) line->setObjectName(key);
  line->setTextFont(font);
  // Calling an empty std::function throws, so a missing colour source is replaced here rather than
  // checked wherever the colour is read.
  line->setColor(color ? std::move(color) : ColorSource(&QorColors::textPrimary));
  // Ignored makes the layout disregard the text's own width, so a long line cannot force the sheet
  // wider. Callers that need the natural or a fixed width set another policy afterwards.
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return line;
}

AdminSection::AdminSection(const QString& title, const QList<QWidget*>& rows, const QString& key, ColorSource border)
    : border_(border ? std::move(border) : ColorSource(&QorColors::border)) {
  using namespace ui;
  if (!key.isEmpty()) setObjectName(key);
  QFont font = QorType::font(11, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  auto* caption = adminLine(title, font, &QorColors::textSecondary, key.isEmpty() ? QString() : key + "-title");
  std::vector<Item> items;
  items.push_back(caption);
  for (QWidget* row : rows) items.push_back(row);
  Column{padding(QorSpace::s12), gap(QorSpace::s8), std::move(items)}.into(this);
}

void AdminSection::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // A 1 px pen is centred on its path, so the rectangle is pulled in by half a pixel. In a 100 px
  // wide section the path runs from 0.5 to 99.5 and the stroke covers 0 to 100, with no side cut
  // off.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::lg, QorRadius::lg);
  p.fillPath(path, QorColors::surfaceLight());
  // The border colour is asked for at each paint, not stored, so a repaint after a palette change
  // picks up the new one.
  p.setPen(QPen(border_(), 1));
  p.drawPath(path);
}

QWidget* adminKv(const QString& label, const QString& value, const QString& valueKey, ColorSource valueColor,
                 bool bold) {
  using namespace ui;
  auto* row = new QWidget;
  auto* name = adminLine(label, QorType::font(13), &QorColors::textMuted);
  name->setFixedWidth(kLabelWidth);
  // Replaces the Ignored policy set by adminLine(), so the label column stays at its fixed width
  // and the value takes the rest of the row.
  name->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* shown = adminLine(value, QorType::font(13, bold ? 600 : 400),
                          valueColor ? std::move(valueColor) : ColorSource(&QorColors::textPrimary), valueKey);
  Row{gap(QorSpace::s8), name, grow(shown)}.into(row);
  return row;
}

qint64 adminLedgerAmount(const QJsonObject& row) {
  const QJsonValue v = row.value(u"amount_credits");
  const double d = v.isDouble() ? v.toDouble() : 0;
  // Checked before rounding, because llround() has no defined result for infinities, NaN or values
  // outside its range. The bound also stays just below 2^53, up to which a double holds each whole
  // number exactly.
  if (!std::isfinite(d) || std::abs(d) > 9e15) return 0;
  return std::llround(d);
}

QWidget* adminLedgerLines(const QList<QJsonObject>& ledger, const QString& keyPrefix) {
  using namespace ui;
  auto* box = new QWidget;
  QFont font = QorType::font(11, 700);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  std::vector<Item> items;
  items.push_back(adminLine(QStringLiteral("RECENT LEDGER"), font, &QorColors::textSecondary, keyPrefix + "ledger-title"));
  for (int i = 0; i < ledger.size() && i < kLedgerShown; ++i) {
    const QJsonObject& row = ledger[i];
    const qint64 amount = adminLedgerAmount(row);
    const QJsonValue reason = row.value(u"reason");
    // A reason that is not a string still gets a text where it has one: the number 5 shows as "5",
    // while null or a missing key gives an empty line.
    const QString reasonText = reason.isString() ? reason.toString() : reason.toVariant().toString();
    auto* line = new QWidget;
    line->setObjectName(keyPrefix + "ledger-" + QString::number(i));
    auto* left = adminLine(reasonText, QorType::font(13), &QorColors::textPrimary);
    auto* right = adminLine(formatCredits(double(amount), true), QorType::font(13, 700),
                            amount > 0 ? ColorSource(&QorColors::success) : ColorSource(&QorColors::error),
                            keyPrefix + "ledger-amount-" + QString::number(i));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount keeps its natural width and the reason gets what is left; with the Ignored policy
    // from adminLine() a long reason could squeeze the amount away.
    right->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Row{gap(QorSpace::s8), grow(left), right}.into(line);
    items.push_back(line);
  }
  Column{gap(QorSpace::s4), std::move(items)}.into(box);
  return box;
}

QorTextLine* adminStatusLine(const QString& text, ColorSource color, const QString& key) {
  return adminLine(text, QorType::font(12), std::move(color), key);
}

// An empty string, an array and an object also come out as a dash, so a value row is never blank.
QString adminValueText(const QJsonValue& value) {
  if (value.isUndefined() || value.isNull()) return QStringLiteral("—");
  if (value.isString()) return value.toString().isEmpty() ? QStringLiteral("—") : value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  // Fifteen significant digits without padding zeros: 1500 shows as "1500" and 0.1 as "0.1". From
  // 1e15 on the exponent form appears.
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
  return QStringLiteral("—");
}

QString adminDateText(const QJsonValue& value) {
  if (!value.isString()) return QStringLiteral("—");
  QDateTime t = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(value.toString(), Qt::ISODate);
  // Last resort for text whose time part does not parse: "2026-03-05 around noon" is still read as
  // its first ten characters, "2026-03-05".
  QDate d = t.isValid() ? t.date() : QDate::fromString(value.toString().left(10), Qt::ISODate);
  if (!d.isValid()) return QStringLiteral("—");
  return formatDate(d);
}

// The amount a grant dialog's text asks for: a whole number above 0, else none.
std::optional<qint64> adminGrantAmount(const QString& text) {
  bool ok = false;
  // " 250 " gives 250. An empty text, "2.5", "1,000" and a number too large for 64 bits leave `ok`
  // false; "0" and "-5" parse but are refused by the range test.
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok || n <= 0) return std::nullopt;
  return n;
}

QCoro::Task<std::optional<QString>> showAdminAmountDialog(QWidget* context, QString title, QString hint, QString key) {
  QorModal::Builder builder = [title, hint, key](QorModal& modal) -> QWidget* {
    return buildAmountDialog(modal, title, hint, key);
  };
  co_return co_await showQorDialog<QString>(context, std::move(builder));
}

// The constructor only prepares the layout. header() and sections() are pure virtual and cannot be
// reached from here, so the first rebuild() waits for startLoading(), called once the subclass is
// set up.
AdminDetailSheet::AdminDetailSheet(QString key, QString subject, int loadingHeight, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), subject_(std::move(subject)), loadingHeight_(loadingHeight) {
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s24);
  body_->setSpacing(0);
}

AdminDetailSheet::~AdminDetailSheet() = default;

void AdminDetailSheet::startLoading() {
  rebuild();
  startDetached(read(tickets_.take()));
}

// Leaves loading_ alone, unlike retry(), so the present content stays visible while the new read
// runs.
QCoro::Task<> AdminDetailSheet::reload() {
  return read(tickets_.take());
}

// loaded_ stays true from here on, which is what sends later failures to the status line instead
// of the error view. The signal comes after rebuild(), so listeners find the new content in place.
void AdminDetailSheet::loadSucceeded() {
  loading_ = false;
  loaded_ = true;
  loadError_ = nullptr;
  rebuild();
  Q_EMIT settled();
}

// After a first success the failure becomes the status text, replacing whatever an action had put
// there. Before it, the exception is kept for rebuild() to show with Retry.
void AdminDetailSheet::loadFailed(std::exception_ptr failure) {
  loading_ = false;
  if (loaded_)
    setStatus(QStringLiteral("Could not reload: ") + friendlyErrorText(failure), true);
  else
    loadError_ = failure;
  rebuild();
  Q_EMIT settled();
}

void AdminDetailSheet::retry() {
  loading_ = true;
  loadError_ = nullptr;
  rebuild();
  startDetached(read(tickets_.take()));
}

// Picks one of three contents: the spinner while loading_, the error view when nothing was ever
// loaded, otherwise header, sections and status. The status is kept as text, not as a widget, and
// so survives each rebuild.
void AdminDetailSheet::rebuild() {
  using namespace ui;
  actions_.clear();  // the buttons of the content this replaces
  aboutToRebuild();
  if (content_) {
    body_->removeWidget(content_);
    content_->hide();  // gone from the sheet now, deleted once the event loop turns
    // Deletion is deferred because the rebuild may have been started by a click on a button inside
    // this very content, whose handler is still running.
    content_->deleteLater();
  }
  content_ = new QWidget;
  if (loading_) {
    auto* spinner = new QorSpinner(28);
    spinner->setObjectName(key_ + QStringLiteral("-loading"));
    if (loadingHeight_ > 0) {
      content_->setFixedHeight(loadingHeight_);
      Column{align(spinner, Qt::AlignCenter)}.into(content_);
    } else {
      Column{padding(QorSpace::s24), align(spinner, Qt::AlignCenter)}.into(content_);
    }
  } else if (!loaded_ && loadError_) {
    QPointer<AdminDetailSheet> self(this);
    auto* error = new LoadErrorView(loadError_, subject_, [self] {
      if (self) self->retry();
    });
    error->setObjectName(key_ + QStringLiteral("-load-error"));
    Column{header(), Space{QorSpace::s16}, error}.into(content_);
  } else {
    std::vector<Item> items{header()};
    for (QWidget* section : sections()) items.push_back(section);
    if (status_)
      items.push_back(
          adminStatusLine(*status_,
                          statusFailure_ && !oneStatusColour_ ? ColorSource(&QorColors::error)
                                                              : ColorSource(&QorColors::success),
                          key_ + QStringLiteral("-status")));
    Column{gap(QorSpace::s12), std::move(items)}.into(content_);
  }
  body_->addWidget(content_);
}

// The flag is set before any waiting starts, so a second tap gets false and must not go on. Each
// true answer needs one end(), directly or through failAction() or actionDone(); otherwise the
// buttons stay disabled.
bool AdminDetailSheet::begin() {
  if (busy_) return false;
  busy_ = true;
  refreshEnabled();
  return true;
}

void AdminDetailSheet::end() {
  busy_ = false;
  refreshEnabled();
  Q_EMIT settled();
}

void AdminDetailSheet::setStatus(const QString& text, bool failure) {
  status_ = text;
  statusFailure_ = failure;
}

// The rebuild runs while the sheet is still busy, so the new buttons start out disabled; end()
// then enables them through actions_.
void AdminDetailSheet::failAction(const QString& text) {
  setStatus(text, true);
  rebuild();
  end();
}

QCoro::Task<> AdminDetailSheet::actionDone(QString text) {
  return finishAction(QPointer<AdminDetailSheet>(this), std::move(text));
}

// Static with a QPointer, so the coroutine can tell when the sheet has been destroyed during the
// reload. The text set first appears with the rebuild that ends the reload, and the sheet stays
// busy until then.
QCoro::Task<> AdminDetailSheet::finishAction(QPointer<AdminDetailSheet> self, QString text) {
  if (!self) co_return;
  self->setStatus(text, false);
  co_await self->reload();
  if (self) self->end();
}

void AdminDetailSheet::refreshEnabled() {
  for (const QPointer<QPushButton>& b : actions_)
    if (b) b->setEnabled(!busy_);
}

// To be called for each action button made in header() or sections(). The list is emptied at every
// rebuild, and a button made in the middle of an action takes the busy state at once.
QPushButton* AdminDetailSheet::action(QPushButton* button) {
  actions_.append(button);
  // Its dialog, the busy sheet and the reload after it leave the sheet where it was scrolled.
  QorScrollAnchor::holdOnPress(button);
  button->setEnabled(!busy_);
  return button;
}

}  // namespace qor
