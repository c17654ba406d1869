/*
 * Lets the user choose one or several riders from a loaded list, narrowed by search words, a role,
 * a competition and a rider looked up by number. Search, filters, loading and look-up store their
 * result in the view's members and then call rebuild(), which derives the visible riders, the list
 * rows and the row-to-rider map together. A change to the picks goes through rebuildPicks() for
 * the chips and then rebuild() for the check marks. The reads are coroutines that may finish after
 * the view is gone, so they hold a QPointer and test it before touching members.
 * showRecipientPicker() wraps the view in a sheet or a dialog and turns its signals into the
 * awaited answer.
 */
#include "app/features/mail_compose/views/recipient_picker.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_text_on_gradient.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/mail_compose/services/recipient_directory.h"
#include "app/features/mail_compose/views/recipient_chip.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/list/list_model.h"
#include "lib/ui/list/list_row.h"
#include "lib/ui/list/painted_list.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

constexpr char16_t kSearchIcon = 0xe8b6;
constexpr char16_t kCircleIcon = 0xe836;  // radio_button_unchecked
constexpr int kAvatar = 36;
constexpr int kRowHeight = 56;
constexpr int kHeaderHeight = 32;

// "&" shows as itself on a button instead of marking a shortcut.
QString buttonText(QString text) {
  // Qt takes a single "&" in a button's text as a mnemonic, so "A & B" is stored as "A && B".
  return text.replace(u'&', QStringLiteral("&&"));
}

// Absent or empty parts are left out before joining, so no separator stands alone: team "Alpha",
// division "B" and competition "zrl" give "Alpha · B · ZRL", and a rider with none of them gives
// an empty line. Another competition value adds nothing here.
QString rowLine(const Recipient& r) {
  QStringList parts;
  if (r.role) parts << recipientRoleLabel(*r.role);
  if (r.teamName && !r.teamName->isEmpty()) parts << *r.teamName;
  if (r.division && !r.division->isEmpty()) parts << *r.division;
  if (r.competition == u"zrl") parts << QStringLiteral("ZRL");
  return parts.join(QStringLiteral(" · "));
}

// A section title between rider rows. It stands for no rider, so rebuild() maps its row to -1.
class PickerHeaderRow : public ui::ListRow {
 public:
  explicit PickerHeaderRow(QString title) : title_(std::move(title)) {}
  int height(int) const override { return kHeaderHeight; }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    QFont f = QorType::captionStyle().font;
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(QorColors::textMuted());
    p.drawText(rect.adjusted(16, 0, -16, -4), Qt::AlignLeft | Qt::AlignBottom, title_.toUpper());
  }
  QString accessibleText() const override { return title_; }
  QString key() const override { return QStringLiteral("recipient-section-") + title_.toLower(); }
  bool isSectionHeader() const override { return true; }

 private:
  QString title_;
};

// One rider, painted directly instead of built from widgets. It holds a copy of the rider and of
// the picked state, so a changed pick shows only once rebuild() has made new rows.
class PickerRecipientRow : public ui::ListRow {
 public:
  PickerRecipientRow(Recipient r, bool multiple, bool picked)
      : r_(std::move(r)), multiple_(multiple), picked_(picked) {}
  int height(int) const override { return kRowHeight; }
  void paint(QPainter& p, const QRect& rect, const ui::ListRowState&) const override {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Centred in the row: with a top of 0 and a height of 56 the integer centre is 27, so the
    // avatar starts at 27 - 18 = 9.
    const QRect avatar(rect.left() + 16, rect.center().y() - kAvatar / 2, kAvatar, kAvatar);
    const QColor fill = AvatarCircle::deterministicColor(r_.id);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(avatar);
    QFont initials = QorType::captionStyle().font;
    initials.setBold(true);
    p.setFont(initials);
    // The initials take their colour from the avatar's fill, which differs from rider to rider.
    p.setPen(qorTextOnGradient({fill}).primary);
    p.drawText(avatar, Qt::AlignCenter, AvatarCircle::initials(r_.name));

    int right = rect.right() - 16;
    // The mark takes 24 pixels plus a gap of 12 from the text. Single choice has no marks, so
    // there the text runs on to the right margin.
    if (multiple_) {
      const QRect mark(right - 24, rect.center().y() - 12, 24, 24);
      drawMaterialIcon(p, mark, picked_ ? materialicon::checkCircle : kCircleIcon, 22,
                       picked_ ? QorColors::primary() : QorColors::textMuted());
      right = mark.left() - 12;
    }
    // QRect::right() is the last pixel inside the rectangle, so 13 leaves a gap of 12: in a row
    // starting at 0 the avatar covers 16 to 51 and the text begins at 64.
    const int x = avatar.right() + 13;
    // In a very narrow row the text area would be negative; it is held at 0.
    const int width = std::max(0, right - x);
    const QString line = rowLine(r_);
    QFont name = QorType::bodyStyle().font;
    name.setBold(true);
    const QFontMetrics nm(name);
    const QFont caption = QorType::captionStyle().font;
    const QFontMetrics cm(caption);
    // Name and caption are centred as one block with 2 pixels between them. Without a caption the
    // name alone is centred.
    const int textHeight = nm.height() + (line.isEmpty() ? 0 : cm.height() + 2);
    int y = rect.center().y() - textHeight / 2;
    p.setFont(name);
    p.setPen(QorColors::textPrimary());
    // Names are drawn as the characters they are: drawText reads no mark-up.
    p.drawText(QRect(x, y, width, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nm.elidedText(r_.name, Qt::ElideRight, width));
    if (!line.isEmpty()) {
      y += nm.height() + 2;
      p.setFont(caption);
      p.setPen(QorColors::textMuted());
      p.drawText(QRect(x, y, width, cm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 cm.elidedText(line, Qt::ElideRight, width));
    }
    p.restore();
  }
  // Painted text is not visible to a screen reader, so the row spells itself out, such as "Ann,
  // Alpha · ZRL, chosen". The last part appears only in multiple choice and only for a picked
  // rider.
  QString accessibleText() const override {
    const QString line = rowLine(r_);
    QString text = line.isEmpty() ? r_.name : r_.name + QStringLiteral(", ") + line;
    if (multiple_) text += picked_ ? QStringLiteral(", chosen") : QString();
    return text;
  }
  QString key() const override { return QStringLiteral("recipient-") + r_.id; }

 private:
  Recipient r_;
  bool multiple_;
  bool picked_;
};

// A filter chip: its label in a rounded box, filled with the primary tint while selected.
class PickerFilterChip : public QAbstractButton {
 public:
  // The button's text holds the doubled "&", while the accessible name gets the plain label.
  // Painting and measuring go through label(), because this class draws the text itself and
  // drawText would show both characters.
  PickerFilterChip(const QString& label, const QString& key) {
    setText(buttonText(label));
    setObjectName(key);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(QorType::captionStyle(std::nullopt, 600).font);
    setAccessibleName(label);
  }
  // The width is the plain label plus 12 pixels on each side. The height of 32 fits the corner
  // radius of 16 in paintEvent(), which makes the ends round.
  QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(label()) + 24, 32}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the one-pixel outline falls on whole pixels and is not cut
    // off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = isChecked() ? QorColors::primary() : QorColors::surfaceLight();
    if (isChecked()) fill.setAlphaF(0.18);
    p.setBrush(fill);
    p.setPen(QPen(isChecked() ? QorColors::primary() : QorColors::border(), 1));
    p.drawRoundedRect(box, 16, 16);
    p.setPen(isChecked() ? QorColors::primary() : QorColors::textSecondary());
    p.drawText(rect(), Qt::AlignCenter, label());
    if (hasFocus()) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QorColors::accent(), 2));
      p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 15, 15);
    }
  }

 private:
  // The label as shown: the text with its doubled "&" undone.
  QString label() const { return QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&")); }
};

// The chip has no parent yet; it gets one when it is added to the row's layout.
QAbstractButton* filterChip(const QString& label, const QString& key) {
  return new PickerFilterChip(label, key);
}

}  // namespace

// Builds the fixed parts from top to bottom: title, search field, filter strip, picked chips, body
// and, in multiple choice, the footer. picks_ is read from config_, which works because config_ is
// declared before picks_ in the class and is therefore initialised first.
RecipientPickerView::RecipientPickerView(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), picks_(config_.initial) {
  setObjectName(QStringLiteral("recipient-picker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(8);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(20, 0, 8, 0);
  auto* title = new QorStateText;
  title->setObjectName(QStringLiteral("recipient-title"));
  title->setTextFont(QorType::headingStyle().font);
  title->setColor(&QorColors::textPrimary);
  title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  title->setText(config_.title);
  header->addWidget(title, 1);
  header->addWidget(TapTarget::icon(
      materialicon::close, [this] { Q_EMIT closeRequested(); }, QStringLiteral("Close"), std::nullopt,
      QStringLiteral("recipient-close")));
  column->addLayout(header);

  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("recipient-search"));
  search_->setPlaceholderText(QStringLiteral("Name, Zwift ID, team, role or division"));
  search_->setMinimumHeight(40);
  search_->setFont(QorType::bodyStyle().font);
  // Without the icon font the field simply has no leading icon; searching does not depend on it.
  if (const auto font = materialIconFont(18)) {
    QPixmap icon(18, 18);
    icon.fill(Qt::transparent);
    QPainter ip(&icon);
    drawMaterialIcon(ip, QRectF(0, 0, 18, 18), kSearchIcon, 18, QorColors::textMuted());
    // The painter must let go of the pixmap before the pixmap is used for the icon.
    ip.end();
    search_->addAction(QIcon(icon), QLineEdit::LeadingPosition);
  }
  auto* searchRow = new QHBoxLayout;
  searchRow->setContentsMargins(16, 0, 16, 0);
  searchRow->addWidget(search_);
  column->addLayout(searchRow);
  connect(search_, &QLineEdit::textChanged, this, [this] { searchEdited(); });

  auto* strip = new QScrollArea;
  strip->setObjectName(QStringLiteral("recipient-filters"));
  strip->setFrameShape(QFrame::NoFrame);
  strip->setFixedHeight(44);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The inner widget grows to the strip's width. When the chips need more room than that, the
  // strip scrolls sideways.
  strip->setWidgetResizable(true);
  auto* chips = new QWidget;
  auto* chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(16, 0, 16, 0);
  chipRow->setSpacing(4);
  // roleChips_ is filled in the order of allRecipientRoles(); setRoleFilter() pairs chips and
  // roles by that index.
  for (RecipientRole role : allRecipientRoles()) {
    QAbstractButton* chip =
        filterChip(recipientRoleLabel(role), QStringLiteral("recipient-role-") + recipientRoleName(role));
    // clicked carries the state after the click, so a second click on a selected chip passes false
    // and clears the filter. setChecked() does not emit clicked, so the setters can update the
    // chips without coming back here.
    connect(chip, &QAbstractButton::clicked, this,
            [this, role](bool on) { setRoleFilter(on ? std::optional<RecipientRole>(role) : std::nullopt); });
    roleChips_ << chip;
    chipRow->addWidget(chip);
  }
  chipRow->addSpacing(8);
  // League comes first and ZRL second; setCompetitionFilter() addresses the two chips by these
  // positions.
  for (const auto& [label, value] : {std::pair{"League", "league"}, std::pair{"ZRL", "zrl"}}) {
    const QString v = QString::fromLatin1(value);
    QAbstractButton* chip = filterChip(QString::fromLatin1(label), QStringLiteral("recipient-comp-") + v);
    connect(chip, &QAbstractButton::clicked, this,
            [this, v](bool on) { setCompetitionFilter(on ? std::optional<QString>(v) : std::nullopt); });
    competitionChips_ << chip;
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  strip->setWidget(chips);
  column->addWidget(strip);

  picked_ = new QWidget;
  picked_->setObjectName(QStringLiteral("recipient-picked"));
  pickedFlow_ = new ui::FlowLayout(picked_);
  pickedFlow_->setContentsMargins(16, 0, 16, 0);
  pickedFlow_->setSpacings(4, 4);
  column->addWidget(picked_);

  // The order in which pages are added is their index, which rebuild() uses: 0 is the spinner, 1
  // the message, 2 the list.
  body_ = new QStackedWidget;
  auto* spinnerBox = new QWidget;
  auto* spinnerLayout = new QVBoxLayout(spinnerBox);
  auto* spinner = new QorSpinner(28);
  spinner->setObjectName(QStringLiteral("recipient-loading"));
  spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
  body_->addWidget(spinnerBox);
  message_ = new QorStateText;
  message_->setObjectName(QStringLiteral("recipient-empty"));
  message_->setWordWrap(true);
  message_->setAlignment(Qt::AlignCenter);
  message_->setColor(&QorColors::textSecondary);
  message_->setTextFont(QorType::bodyStyle().font);
  auto* messageBox = new QWidget;
  auto* messageLayout = new QVBoxLayout(messageBox);
  messageLayout->setContentsMargins(24, 24, 24, 24);
  messageLayout->addWidget(message_, 0, Qt::AlignTop);
  body_->addWidget(messageBox);
  model_ = new ui::ListModel(this);
  list_ = new ui::PaintedList;
  list_->setObjectName(QStringLiteral("recipient-list"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setModel(model_);
  list_->setStickyHeaders(true);
  list_->setEstimatedRowHeight(kRowHeight);
  connect(list_, &ui::PaintedList::activated, this, [this](int row) { tapped(row); });
  body_->addWidget(list_);
  column->addWidget(body_, 1);

  // In single choice there is no footer, and count_ and done_ stay null. Code that uses them must
  // first ask multiple().
  if (multiple()) {
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("recipient-footer"));
    footer->setFrameShape(QFrame::NoFrame);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 8, 16, 12);
    count_ = new QorStateText;
    count_->setObjectName(QStringLiteral("recipient-count"));
    count_->setTextFont(QorType::bodyStyle().font);
    count_->setColor(&QorColors::textSecondary);
    footerRow->addWidget(count_, 1);
    done_ = new QPushButton(QStringLiteral("Done"));
    done_->setObjectName(QStringLiteral("recipient-done"));
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, [this] {
      // An empty choice is never sent as an answer, in addition to the button being disabled while
      // nothing is picked.
      if (!picks_.isEmpty()) Q_EMIT done(picks_);
    });
    footerRow->addWidget(done_);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addWidget(footer);
  }

  // These run before loading so that the initial picks have their chips and the spinner page is
  // showing: loading_ starts as true.
  rebuildPicks();
  rebuild();
  // The task runs on after its handle is dropped. Nobody waits for it; load() itself puts its
  // result into the view.
  QCoro::Task<> loading = load();
  (void)loading;
}

RecipientPickerView::~RecipientPickerView() = default;

void RecipientPickerView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing takes the focus, so hiding and showing the view again does not pull it
  // back to the search field.
  if (!focused_ && !config_.compact) {
    focused_ = true;
    search_->setFocus(Qt::OtherFocusReason);
  }
}

// Counts header rows too: with rowToVisible_ holding -1, 0, 1, -1, 2 the third visible rider is in
// row 4.
int RecipientPickerView::rowOf(const QString& riderId) const {
  for (int row = 0; row < rowToVisible_.size(); ++row) {
    const int at = rowToVisible_.at(row);
    if (at >= 0 && visible_.at(at).id == riderId) return row;
  }
  return -1;
}

// Fills everyone_ and recentIds_ in one step once both reads are done. The results stay in local
// variables until then, since the view may be destroyed during either wait.
QCoro::Task<> RecipientPickerView::load() {
  QPointer<RecipientPickerView> self(this);
  RecipientDirectory* directory = config_.directory;
  if (!directory) co_return;
  // Both reads are requested before the first is awaited, so the second does not have to wait for
  // the first to finish.
  QCoro::Task<QList<Recipient>> allRead = directory->all();
  QCoro::Task<QList<Recipient>> recentRead = directory->recent();
  QList<Recipient> everyone;
  bool failed = false;
  try {
    everyone = co_await std::move(allRead);
  } catch (...) {
    // The failure is only noted here and reaches the view after the second read, behind the check
    // that the view still exists.
    failed = true;
  }
  const QList<Recipient> recent = co_await std::move(recentRead);
  if (!self) co_return;
  loading_ = false;
  failed_ = failed;
  everyone_ = std::move(everyone);
  recentIds_.clear();
  for (const Recipient& r : recent) recentIds_ << r.id;
  // Search words and filters set while the riders were loading are applied now, because rebuild()
  // reads their current values.
  rebuild();
}

void RecipientPickerView::searchEdited() {
  // The pause starts with each edit. The callback reads the field when it runs, not the text as it
  // was at the edit, so it searches for what is there by then.
  searchTimer_ = clock().singleShot(kSearchPause, [this] { searchSettled(); });
}

// Applies the words to the loaded list at once, then asks for a rider by number if the text can be
// an ID. "1234" is looked up; "123" is too short, "12a4" is not a number, and "0000" is long
// enough but not above zero.
void RecipientPickerView::searchSettled() {
  const QString text = search_->text().trimmed();
  query_ = text;
  // The earlier hit belongs to the earlier text and must go before the list is built again, or it
  // would head the results of a different search.
  zwiftHit_.reset();
  rebuild();
  bool whole = false;
  // A number too large for 64 bits leaves whole at false, so it is treated as search words only.
  const qint64 number = text.toLongLong(&whole);
  if (whole && text.size() >= kZwiftIdMinLength && number > 0 && config_.directory) {
    QCoro::Task<> lookup = lookUp(text, number);
    (void)lookup;
  }
}

// The text is passed along with the number so that the answer can be compared with query_ when it
// arrives. Both are taken by value because the coroutine goes on after the caller has returned.
// The caller has checked that there is a directory.
QCoro::Task<> RecipientPickerView::lookUp(QString text, qint64 zwiftId) {
  QPointer<RecipientPickerView> self(this);
  std::optional<Recipient> hit;
  try {
    hit = co_await config_.directory->byZwiftId(zwiftId);
  } catch (...) {
    co_return;  // a failed lookup is silent
  }
  // A slow answer for an older number never replaces the hit of a newer one.
  if (!self || query_ != text) co_return;
  // An answer without a rider leaves the hit empty, and the list keeps its ordinary matches.
  zwiftHit_ = std::move(hit);
  rebuild();
}

void RecipientPickerView::setRoleFilter(std::optional<RecipientRole> role) {
  roleFilter_ = role;
  const QList<RecipientRole> roles = allRecipientRoles();
  // Each chip is set from the one filter value, so choosing a role releases the chip chosen
  // before, and no role releases them all.
  for (int i = 0; i < roleChips_.size(); ++i) roleChips_.at(i)->setChecked(role == roles.at(i));
  rebuild();
}

void RecipientPickerView::setCompetitionFilter(std::optional<QString> competition) {
  competitionFilter_ = competition;
  competitionChips_.at(0)->setChecked(competition == u"league");
  competitionChips_.at(1)->setChecked(competition == u"zrl");
  rebuild();
}

// Derives everything the body shows from the current members: collect, rank, cut, group into
// sections, then choose the page. visible_, rowToVisible_ and the model's rows must change
// together, since tapped() and rowOf() translate between them.
void RecipientPickerView::rebuild() {
  QList<Recipient> shown;
  const auto offered = [this](const Recipient& r) {
    if (config_.selfId && r.id == *config_.selfId) return false;
    // When only teammates may be chosen but no team is known, nobody is offered.
    if (config_.teammatesOnly && (!config_.teamId || r.teamId != config_.teamId)) return false;
    return true;
  };
  // The Zwift-ID hit ignores the filters and the search words, but never
  // offers the sender, nor someone outside the team when only teammates may be chosen.
  if (zwiftHit_ && offered(*zwiftHit_)) shown << *zwiftHit_;
  for (const Recipient& r : everyone_) {
    if (!offered(r)) continue;
    // The hit is already in the list; skipping it here keeps the rider from appearing twice.
    if (zwiftHit_ && r.id == zwiftHit_->id) continue;
    // A rider without a role never equals a chosen one, so any role filter leaves that rider out.
    if (roleFilter_ && r.role != roleFilter_) continue;
    if (competitionFilter_ && r.competition != competitionFilter_) continue;
    if (!r.matches(query_)) continue;
    shown << r;
  }
  shown = rankRecipients(shown, config_.teamId, recentIds_);
  // Cut after ranking, so that of 130 matches the 10 ranked last are dropped and not just the last
  // 10 loaded.
  if (shown.size() > kMaxShown) shown.resize(kMaxShown);
  visible_ = shown;

  std::vector<ui::ListModel::RowPtr> rows;
  // Grows in step with rows, one entry per row. Two teammates and one recent rider give the
  // entries -1, 0, 1, -1, 2.
  rowToVisible_.clear();
  QString section;
  for (int i = 0; i < visible_.size(); ++i) {
    const Recipient& r = visible_.at(i);
    // The team is tested first, so a teammate who is also a recent recipient stands under "My
    // team".
    const QString now = config_.teamId && r.teamId == config_.teamId ? QStringLiteral("My team")
                        : recentIds_.contains(r.id)                  ? QStringLiteral("Recent")
                                                                     : QStringLiteral("Everyone");
    // A header is added whenever the section differs from the row before. This relies on the
    // ranking keeping each section together; a mixed order would repeat headers.
    if (now != section) {
      section = now;
      rows.push_back(std::make_unique<PickerHeaderRow>(now));
      rowToVisible_ << -1;
    }
    rows.push_back(std::make_unique<PickerRecipientRow>(r, multiple(), picks_.contains(r)));
    rowToVisible_ << i;
  }
  model_->setRows(std::move(rows));

  // Loading is tested before failure and failure before emptiness, so an empty list is not
  // reported as "nobody matches" while the riders are still on their way or could not be read.
  if (loading_) {
    body_->setCurrentIndex(0);
  } else if (failed_) {
    message_->setText(QStringLiteral("Could not load the riders. Check your connection and try again."));
    body_->setCurrentIndex(1);
  } else if (visible_.isEmpty()) {
    message_->setText(config_.teammatesOnly ? QStringLiteral("No rider of your team matches.")
                                            : QStringLiteral("Nobody matches. Try a name, a team or a Zwift ID."));
    body_->setCurrentIndex(1);
  } else {
    body_->setCurrentIndex(2);
  }
}

// Throws away the chips and makes new ones from picks_, then brings the counter and the Done
// button into line.
void RecipientPickerView::rebuildPicks() {
  while (QLayoutItem* item = pickedFlow_->takeAt(0)) {
    // A chip's own remove button leads here through its callback, so the chip may still be running
    // code. deleteLater() lets that finish first. The layout item is not a widget and is deleted
    // directly.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  picked_->setVisible(multiple() && !picks_.isEmpty());
  if (multiple()) {
    for (const Recipient& r : picks_) {
      // Copied for the callback: r refers to an element of picks_, which changes when a pick is
      // removed.
      const QString id = r.id;
      pickedFlow_->addWidget(new RecipientChip(
          r,
          [this, id] {
            picks_.removeIf([&](const Recipient& p) { return p.id == id; });
            // Both are needed: the first removes the chip, the second takes the check mark off the
            // rider's row.
            rebuildPicks();
            rebuild();
          },
          false));
    }
    count_->setText(QString::number(picks_.size()) + QStringLiteral(" of up to ") + QString::number(config_.maxPicks));
    done_->setEnabled(!picks_.isEmpty());
  }
}

void RecipientPickerView::tapped(int row) {
  // Headers map to -1, so a tap on one ends here, as does a row outside the current list.
  if (row < 0 || row >= rowToVisible_.size() || rowToVisible_.at(row) < 0) return;
  // A copy, because rebuild() replaces visible_.
  const Recipient r = visible_.at(rowToVisible_.at(row));
  if (!multiple()) {
    Q_EMIT done({r});
    return;
  }
  // A tap on a picked rider removes the pick even when the limit is reached. With a limit of 3 and
  // three picks, a tap on a fourth rider changes nothing.
  if (picks_.contains(r)) {
    picks_.removeAll(r);
  } else if (picks_.size() < config_.maxPicks) {
    picks_.append(r);
  } else {
    return;
  }
  rebuildPicks();
  rebuild();
}

// The arguments are taken by value where they must last through the wait for the user's answer.
QCoro::Task<std::optional<QList<Recipient>>> showRecipientPicker(QWidget* context, RecipientDirectory* directory,
                                                                 int maxPicks, std::optional<QString> selfId,
                                                                 std::optional<QString> teamId,
                                                                 QList<Recipient> initial, bool teammatesOnly,
                                                                 QString title) {
  RecipientPickerView::Config config;
  config.directory = directory;
  config.initial = std::move(initial);
  config.maxPicks = maxPicks;
  config.teamId = std::move(teamId);
  config.selfId = std::move(selfId);
  config.teammatesOnly = teammatesOnly;
  config.title = std::move(title);
  const QWidget* window = context ? context->window() : nullptr;
  // Without a context there is no window to measure, and the dialog form is used.
  config.compact = window && windowClassForWidth(window->width()) == WindowClass::compact;
  const bool compact = config.compact;
  // The builder owns a copy of the configuration, so it does not depend on this function's
  // variables when the modal calls it.
  QorModal::Builder builder = [config](QorModal& modal) -> QWidget* {
    auto* view = new RecipientPickerView(config);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QorColors::surface());
    view->setPalette(palette);
    if (!config.compact) {
      // At most 560 x 640, and 24 from the window's edges.
      const QWidget* host = modal.parentWidget() ? modal.parentWidget()->window() : nullptr;
      // A window of 500 x 700 leaves 452 x 652, which becomes 452 x 640. The lower bounds win over
      // the margin: a window 300 wide leaves 252, but the view still asks for 280.
      const QSize room = host ? host->size() - QSize(48, 48) : QSize(560, 640);
      view->setPreferredSize({std::clamp(room.width(), 280, 560), std::clamp(room.height(), 320, 640)});
    }
    // The modal is the connection's context object, so the connection ends with it and the
    // captured reference is not used afterwards.
    QObject::connect(view, &RecipientPickerView::done, &modal,
                     [&modal](const QList<Recipient>& list) { modal.close(QVariant::fromValue(list)); });
    QObject::connect(view, &RecipientPickerView::closeRequested, &modal,
                     [&modal] { modal.dismiss(QorModal::DismissBy::closeButton); });
    return view;
  };
  QCoro::Task<std::optional<QVariant>> shown =
      compact ? showQorDraggableSheet(context, std::move(builder)) : showQorDialog(context, std::move(builder));
  const std::optional<QVariant> answer = co_await std::move(shown);
  // Closing without a choice gives no list, so the caller can tell leaving the picker from an
  // answer.
  if (!answer || !answer->canConvert<QList<Recipient>>()) co_return std::nullopt;
  co_return answer->value<QList<Recipient>>();
}

}  // namespace qor
