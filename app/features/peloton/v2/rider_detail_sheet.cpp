/*
 * Builds the sheet that shows one rider's profile, or a short placeholder when the inputs carry no
 * profile. The static show() wraps the widget in an adaptive sheet. The constructor then picks a
 * branch, and buildHeader() lays out a single scrolling column that ends in two slots, one for the
 * hero at the top and one for the current tab's body. rebuildHero() refills the first slot when
 * the team badge cache reports a change, and rebuildTab() refills the second when a tab is picked.
 * Optional blocks come from the shared RiderSheetHooks instance and are left out when their hook
 * is unset. Actions that navigate away go through closeSheetThen(), so the sheet closes before the
 * new route is pushed.
 */
#include "app/features/peloton/v2/rider_detail_sheet.h"
#include "app/core/rider/rider_specialty.h"

#include "app/core/rider/rider_rules.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/widgets/people/rider_cv_link.h"
#include "app/core/team/views/watch_rider_action.h"
#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/zwift/views/zwift_data_loader.h"
#include "app/core/zwift/zwift_data_service.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/estimated_label.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/people/last_seen_label.h"
#include "app/core/widgets/people/person_menu_routes.h"
#include "app/core/widgets/people/person_tap.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/peloton/v2/peloton_extras.h"
#include "app/features/peloton/v2/peloton_tab_button.h"
#include "app/features/peloton/v2/rider_contact_actions.h"
#include "app/features/peloton/v2/rider_energy_trace_loader.h"
#include "app/features/peloton/v2/rider_sheet_sections.h"
#include "app/features/peloton/v2/rider_social_bar.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/flow_layout.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// Serves both as the sheet's maximum width in show() and as the width reported by sizeHint(), so
// the two stay in step.
constexpr int kSheetWidth = 720;
constexpr char16_t kIconDocument = 0xe873;
constexpr char16_t kIconPhotoLibrary = 0xe413;

// Small muted section caption. Wrapping is off so that it stays on one row, also where
// conditionBlock() puts another label beside it.
QLabel* heading(const QString& text) {
  QLabel* label = qorPlainLabel(text, QorTextStyle{QorType::font(11, 700), QorColors::textMuted(), {}});
  label->setWordWrap(false);
  return label;
}

// Text that may wrap to the width it is given. Callers that need a single row, such as the rider's
// name in the hero, switch wrapping off afterwards.
QLabel* plain(const QString& text, int size, int weight, QColor color, const QString& key = {}) {
  return qorFlowLabel(text, QorTextStyle{QorType::font(size, weight), color, {}}, key);
}

// One line that keeps its width (inside wrapping rows).
QLabel* line(const QString& text, int size, int weight, QColor color, const QString& key = {}) {
  QLabel* label = qorPlainLabel(text, QorTextStyle{QorType::font(size, weight), color, {}}, key);
  label->setWordWrap(false);
  return label;
}

// A rounded box in the surface colour with a subtle border.
class Panel : public QWidget {
 public:
  // The panel paints its background but has no layout of its own. Callers install one and choose
  // margins that keep the content off the rounded corners.
  explicit Panel(QColor fill, qreal radius = 10, QWidget* parent = nullptr)
      : QWidget(parent), fill_(fill), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QorColors::borderSubtle(), 1));
    p.setBrush(fill_);
    // Moving the edges in by half a pixel puts the 1 px outline wholly inside the widget; on the
    // bare rect, half of the stroke would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

 private:
  QColor fill_;
  qreal radius_;
};

// The banner of the hero: the team's colours, or grey pinstripes for a free agent.
class HeroBand : public QWidget {
 public:
  HeroBand(std::optional<TeamIdentity> identity, QWidget* parent) : QWidget(parent), identity_(std::move(identity)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The coloured part takes the top 120 px and the accent stripe the next 4. rebuildHero() makes
    // the widget 170 px high, and the rest stays unpainted behind the lower half of the avatar and
    // the name lines. The child positions there depend on these heights.
    const QRect band(0, 0, width(), 120);
    if (identity_) {
      QLinearGradient g(band.topLeft(), band.bottomRight());
      g.setColorAt(0, identity_->primaryColor());
      g.setColorAt(1, identity_->secondaryColor());
      p.fillRect(band, g);
    } else {
      p.fillRect(band, QColor(0x2A, 0x2F, 0x38));
      p.setPen(QPen(QColor(255, 255, 255, 28), 2));
      // Stripes start at x = 0, 14, 28 and so on until the width is covered, drawn in a faint
      // white over the grey.
      for (int x = 0; x < width(); x += 14) p.drawLine(x, 0, x, 120);
    }
    p.fillRect(QRect(0, 120, width(), 4), identity_ ? identity_->accentColor() : QorColors::success());
  }

 private:
  std::optional<TeamIdentity> identity_;
};

// The rider's number on a box in the team's colours. The colours are fixed at construction, so a
// change of team identity needs a new box, which rebuildHero() makes.
class NumberBox : public QLabel {
 public:
  NumberBox(int number, QColor fill, QColor trim, QWidget* parent) : QLabel(parent), fill_(fill), trim_(trim) {
    setTextFormat(Qt::PlainText);
    setText(QString::number(number));
    // The resize handler in rebuildHero() finds the box by this object name. If the two strings
    // differ, the number no longer follows the right edge.
    setObjectName(QStringLiteral("rider-sheet-number"));
    setAccessibleName(QStringLiteral("Number ") + QString::number(number));
    setFont(QorType::font(18, 800));
    setContentsMargins(8, 2, 8, 2);
    QPalette pal = palette();
    // Picks a text colour that stays readable on the fill. The free agent grey (42, 47, 56) has a
    // lightness of about 0.19 and gets white text; a fill above 0.6, such as pale yellow, gets
    // near black.
    pal.setColor(QPalette::WindowText, fill.lightnessF() > 0.6 ? QColor(0x11, 0x11, 0x11) : QColor(Qt::white));
    setPalette(pal);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_;
    fill.setAlphaF(0.88);
    p.setPen(QPen(trim_, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    // QLabel::paintEvent() opens its own painter on this widget, and Qt allows one active painter
    // per device, so this one must end first. The box is drawn before the call so that the digits
    // land on top of it.
    p.end();
    QLabel::paintEvent(e);
  }

 private:
  QColor fill_;
  QColor trim_;
};

// A short chip text with padding and no background. A caller that wants a filled chip adds the
// fill itself, as the free agent mark does.
QLabel* pill(const QString& text, QColor color, const QString& key = {}) {
  auto* label = qorPlainLabel(text, QorTextStyle{QorType::font(11, 800), color, {}}, key);
  label->setWordWrap(false);
  label->setContentsMargins(8, 3, 8, 3);
  return label;
}

// One tab of the tab bar: the label centred, the current one filled (the
// fill fades from tab to tab).
class TabCell : public PelotonTabButton {
 public:
  TabCell(const QString& label, QWidget* parent) : PelotonTabButton(label, parent) {
    setMinimumHeight(42);
    // Expanding width with equal stretch in the bar gives the tabs equal shares, whatever the
    // length of their labels.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {80, 42}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // selection() is used directly as the opacity of the fill, so a value of 0.5 draws it half
    // faded, and at 0 the drawing is skipped.
    if (const double shown = selection(); shown > 0) {
      p.setOpacity(shown);
      p.setPen(Qt::NoPen);
      p.setBrush(QorColors::surfaceLight());
      p.drawRoundedRect(QRectF(rect()), 8, 8);
      // Full opacity has to return before the label is drawn, or the text would fade together with
      // the fill.
      p.setOpacity(1);
    }
    // Weight and colour follow isChecked() and not selection(), so the label switches at once
    // while the fill is still fading.
    p.setFont(QorType::font(13, isChecked() ? 700 : 500));
    p.setPen(isChecked() ? QorColors::textPrimary() : QorColors::textMuted());
    p.drawText(rect(), Qt::AlignCenter, text());
  }
};

// The rounded trough behind the tab cells. It only paints; buildHeader() gives it its height and
// layout.
class TabBarFrame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::background());
    p.drawRoundedRect(QRectF(rect()), 10, 10);
  }
};

// A label over a value: "ROLE" / "Captain".
QWidget* infoPair(const QString& label, const QString& value) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  QLabel* caption = plain(label, 11, 600, QorColors::textMuted());
  QFont f = caption->font();
  // font() hands out a copy, so the spacing takes effect only once the changed font is set back on
  // the label.
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
  caption->setFont(f);
  column->addWidget(caption);
  // The key is derived from the caption, so "ROLE" gives "rider-info-role". Two pairs with the
  // same caption would share a key.
  column->addWidget(plain(value, 14, 600, QorColors::textPrimary(), QStringLiteral("rider-info-") + label.toLower()));
  return box;
}

// One jersey standing: the emoji at the left, the jersey's name above the place as an ordinal. The
// place text gets the badge's key with "-place" added. The box has no parent yet; the layout it is
// added to gives it one.
QWidget* jerseyBadge(const QString& emoji, const QString& label, int place, const QString& key) {
  QColor fill = QorColors::surfaceLight();
  fill.setAlphaF(0.6);
  auto* box = new Panel(fill, 8);
  box->setObjectName(key);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(10, 6, 12, 6);
  row->setSpacing(8);
  row->addWidget(line(emoji, 14, 400, QorColors::textPrimary()));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  texts->addWidget(line(label, 12, 400, QorColors::textMuted()));
  texts->addWidget(line(jerseyOrdinal(place), 14, 700, QorColors::textPrimary(), key + QStringLiteral("-place")));
  row->addLayout(texts);
  return box;
}

// One labelled percentage with a bar under it, painted by hand. The text uses rows 0 to 18 and the
// track rows 22 to 28, which is why the height is fixed at a minimum of 30.
class ConditionBar : public QWidget {
 public:
  ConditionBar(QString label, int value, QColor color, QWidget* parent = nullptr)
      : QWidget(parent), label_(std::move(label)), value_(value), color_(color) {
    setMinimumHeight(30);
    // Reads label_ and not the parameter, which was moved from in the initialiser list. "FITNESS"
    // becomes "rider-condition-fitness".
    setObjectName(QStringLiteral("rider-condition-") + label_.toLower());
    setAccessibleName(label_ + u' ' + QString::number(value_) + u'%');
  }
  QSize sizeHint() const override { return {240, 30}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QorType::font(12));
    p.setPen(QorColors::textMuted());
    const QRect top(0, 0, width(), 18);
    p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, label_);
    p.setPen(color_);
    // The figure is written as given, while the bar below is limited to its track: a value of 130
    // reads "130%" over a full bar.
    p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, QString::number(value_) + u'%');
    const QRectF track(0, 22, width(), 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QorColors::borderSubtle());
    p.drawRoundedRect(track, 4, 4);
    // With a value of 45 and a width of 240 the filled part is 108 px. Negative values give 0 and
    // draw no fill.
    const double f = std::clamp(value_ / 100.0, 0.0, 1.0);
    if (f > 0) {
      p.setBrush(color_);
      p.drawRoundedRect(QRectF(track.x(), track.y(), track.width() * f, track.height()), 4, 4);
    }
  }

 private:
  QString label_;
  int value_;
  QColor color_;
};

// One cell of the key numbers row: a large value, its label, and optionally a note below and a
// tooltip that explains the figure.
QWidget* keyNumber(const QString& value, const QString& label, QColor color, const QString& key,
                   const std::optional<QString>& note = {}, const QString& why = {}) {
  auto* box = new QWidget;
  box->setObjectName(key);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  QLabel* v = plain(value, 20, 800, color, key + QStringLiteral("-value"));
  v->setWordWrap(false);
  column->addWidget(v);
  QLabel* l = plain(label, 12, 400, QorColors::textSecondary(), key + QStringLiteral("-label"));
  l->setWordWrap(false);
  column->addWidget(l);
  if (note) column->addWidget(plain(*note, 11, 400, QorColors::textMuted()));
  // Takes up the spare height at the bottom, so that values stay level across the row when one
  // cell has a note and is taller.
  column->addStretch(1);
  if (!why.isEmpty()) setPlainToolTip(box, why);
  // Ignoring the width hint lets the equal stretch factors alone divide the row. Otherwise a long
  // value or label would take space from its neighbours.
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return box;
}

// What the key numbers show where the rider's Zwift data gives nothing.
struct RiderKeyNumberFallback {
  std::optional<QString> category;
  std::optional<int> velo;
  std::optional<QString> veloCategory;
  std::optional<double> zrs;
  qint64 marketValue = 0;
};

// "Category", "vELO" and "ZRS" (and "Value" when there is one), each the Zwift
// data's figure when it has one.
QWidget* riderKeyNumbers(const RiderKeyNumberFallback& fallback, const std::optional<RiderZwiftData>& zwift) {
  // Each field is chosen on its own, so Zwift data with a category but no vELO still leaves the
  // fallback's vELO in place. This branch puts the Zwift category in upper case; the fallback's
  // was already raised by buildHeader().
  const std::optional<QString> category =
      zwift && zwift->zpCategory ? std::optional<QString>(zwift->zpCategory->toUpper()) : fallback.category;
  // Both branches are brought to a 64-bit integer so that they share a type. The Zwift figure is
  // rounded to the nearest whole number, so 1523.6 becomes 1524.
  const std::optional<qint64> velo = zwift && zwift->velo ? std::optional<qint64>(std::llround(*zwift->velo))
                                     : fallback.velo      ? std::optional<qint64>(*fallback.velo)
                                                          : std::nullopt;
  const std::optional<QString> veloCategory =
      zwift && zwift->veloCategory ? zwift->veloCategory : fallback.veloCategory;
  auto* numbers = new QWidget;
  numbers->setObjectName(QStringLiteral("rider-sheet-stats"));
  auto* numbersRow = new QHBoxLayout(numbers);
  numbersRow->setContentsMargins(0, 0, 0, 0);
  numbersRow->setSpacing(12);
  numbersRow->addWidget(keyNumber(category.value_or(QStringLiteral("—")), QStringLiteral("Category"),
                                  category ? QorColors::textPrimary() : QorColors::textMuted(),
                                  QStringLiteral("rider-sheet-stat-category")),
                        1);
  // A missing figure shows a muted dash and keeps its cell, so the columns don't move when data
  // arrives. The vELO category goes into the label, after a middle dot.
  numbersRow->addWidget(
      keyNumber(velo ? QString::number(*velo) : QStringLiteral("—"),
                veloCategory ? QStringLiteral("vELO · ") + *veloCategory : QStringLiteral("vELO"),
                velo ? QorColors::textPrimary() : QorColors::textMuted(), QStringLiteral("rider-sheet-stat-velo")),
      1);
  // The ZRS figure is read from the fallback alone, which buildHeader() fills from the profile,
  // and is rounded for display.
  numbersRow->addWidget(keyNumber(fallback.zrs ? QString::number(std::llround(*fallback.zrs)) : QStringLiteral("—"),
                                  QStringLiteral("ZRS"), fallback.zrs ? QorColors::textPrimary() : QorColors::textMuted(),
                                  QStringLiteral("rider-sheet-stat-zrs")),
                        1);
  // Zero stands for no value. The cell is then left out altogether, and the other three share the
  // full width.
  if (fallback.marketValue > 0)
    numbersRow->addWidget(
        keyNumber(formatCreditsCompact(static_cast<double>(fallback.marketValue)), QStringLiteral("Value"),
                  QorColors::textPrimary(), QStringLiteral("rider-sheet-stat-value"), QStringLiteral("Estimated"),
                  QStringLiteral("Estimated: a starting figure that race results do not update yet.")),
        1);
  return numbers;
}

// An unset hook gives a null pointer here, which addIf() then skips, so callers can chain the two
// without checking whether the hook was installed.
QWidget* hook(const RiderSheetHooks::RiderBlock& block, const QString& riderId) {
  return block ? block(riderId) : nullptr;
}

void addIf(QVBoxLayout* column, QWidget* w) {
  if (w) column->addWidget(w);
}

}  // namespace

// These names end up in the object names of the tab buttons and bodies, and riderSheetTabLabel()
// builds the visible text from them. Renaming one changes both.
QString riderSheetTabName(RiderSheetTab tab) {
  switch (tab) {
    case RiderSheetTab::overview: return QStringLiteral("overview");
    case RiderSheetTab::form: return QStringLiteral("form");
    case RiderSheetTab::career: return QStringLiteral("career");
    case RiderSheetTab::trophies: return QStringLiteral("trophies");
  }
  // Reached for a value outside the enumerators. The switch has no default, which lets compilers
  // warn when a new tab is added without a name.
  return {};
}

QString riderSheetTabLabel(RiderSheetTab tab) {
  QString name = riderSheetTabName(tab);
  // Indexing an empty string would be out of range, so a tab without a name passes through as an
  // empty label.
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

QString jerseyOrdinal(int place) {
  const int last2 = std::abs(place) % 100;
  const int last = std::abs(place) % 10;
  const char* suffix = "th";
  // Places that end in 11, 12 or 13 keep "th" despite their last digit: 12 and 112 give "12th" and
  // "112th", while 22 gives "22nd". Working on the absolute value keeps the remainders positive
  // for a negative place.
  if (last2 < 11 || last2 > 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return QString::number(place) + QLatin1String(suffix);
}

// One shared, mutable set of hooks, created on first use. The tab methods read it when they build
// a body, so a block installed later appears at the next rebuild; the rider card is read once, in
// buildHeader().
RiderSheetHooks& RiderSheetHooks::instance() {
  static RiderSheetHooks hooks;
  return hooks;
}

// Matches without regard to case and falls back to a muted grey for words it does not know.
// availabilityEmoji() tests the same words and must be changed together with this, or the dot and
// the text will disagree.
QColor RiderDetailSheet::availabilityColor(const QString& availability) {
  const QString a = availability.toLower();
  if (a == u"available") return QorColors::success();
  if (a == u"doubtful") return QorColors::warning();
  if (a == u"injured" || a == u"unavailable") return QorColors::error();
  return QorColors::textMuted();
}

QString RiderDetailSheet::availabilityEmoji(const QString& availability) {
  const QString a = availability.toLower();
  if (a == u"available") return QStringLiteral("🟢");
  if (a == u"doubtful") return QStringLiteral("🟡");
  if (a == u"injured" || a == u"unavailable") return QStringLiteral("🔴");
  return QStringLiteral("⚪");
}

RiderDetailSheet::RiderDetailSheet(RiderDetailSheetInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("rider-detail-sheet"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Without a profile there is no hero, tab bar or body, and the slot pointers are not set up. The
  // badge cache is not connected either, as there would be nothing to refresh.
  if (!inputs_.profile) {
    buildEmpty();
    return;
  }
  buildHeader();
  // Connected after buildHeader() has made the first hero. Using this as the context object drops
  // the connection when the sheet is destroyed, so a later cache change can't reach a dead widget.
  connect(&TeamBadgeCache::instance(), &Notifier::changed, this, [this] { rebuildHero(); });
}

RiderDetailSheet::~RiderDetailSheet() = default;

AdaptiveSheet* RiderDetailSheet::show(QWidget* parent, RiderDetailSheetInputs inputs) {
  AdaptiveSheetOptions options;
  options.maxWidth = kSheetWidth;
  // The profile's content scrolls itself; the short "not available" view lets the sheet scroll it.
  options.scrollable = !inputs.profile.has_value();
  // Copied out before the inputs are moved into the builder below; reading it from inputs after
  // that would find a moved-from function.
  std::function<void()> onClosed = inputs.onClosed;
  // The builder moves the inputs on into the widget, so it can supply them for one call; this is
  // also why the lambda is mutable. The profile test that sets the scroll option has to come
  // before this move as well.
  return AdaptiveSheet::show(
      parent, [inputs = std::move(inputs)](AdaptiveSheet*) mutable { return new RiderDetailSheet(std::move(inputs)); },
      options, [onClosed](const std::optional<QVariant>&) {
        if (onClosed) onClosed();
      });
}

QSize RiderDetailSheet::sizeHint() const {
  // The placeholder view has no content_, so its plain layout decides the size. For a profile the
  // height of the content is reported, because a QScrollArea's own hint is capped and would make
  // the sheet too short.
  if (!content_) return QWidget::sizeHint();
  return {kSheetWidth, content_->sizeHint().height()};
}

// The fallback view uses the name and avatar that came with the inputs, as there is no profile to
// read them from.
void RiderDetailSheet::buildEmpty() {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(24, 32, 24, 32);
  column->setSpacing(10);
  auto* avatar = new AvatarCircle(inputs_.avatarUrl.value_or(QString()), inputs_.displayName, inputs_.riderId, 56, this);
  avatar->setObjectName(QStringLiteral("rider-sheet-empty-avatar"));
  column->addWidget(avatar, 0, Qt::AlignHCenter);
  QLabel* name = plain(formatRiderName(inputs_.displayName), 18, 700, QorColors::textPrimary(),
                       QStringLiteral("rider-sheet-empty-name"));
  name->setAlignment(Qt::AlignHCenter);
  column->addWidget(name);
  QLabel* missing = plain(QStringLiteral("Profile not available"), 14, 400, QorColors::textMuted(),
                          QStringLiteral("rider-sheet-empty-text"));
  missing->setAlignment(Qt::AlignHCenter);
  column->addWidget(missing);
  layout_->addLayout(column);
}

// The number from the peloton view wins over the local one, which is looked up by rider id.
// Neither source having one gives an empty result, and the hero then has no number box.
std::optional<int> RiderDetailSheet::jerseyNumber() const {
  if (inputs_.view && inputs_.view->jerseyNumber) return inputs_.view->jerseyNumber;
  const JerseyNumberMap& local = PelotonExtrasService::instance().localNumbers();
  if (auto it = local.constFind(inputs_.riderId); it != local.constEnd()) return static_cast<int>(it->number);
  return std::nullopt;
}

// Builds the fixed frame of the sheet once. It must run with a profile present, and it creates
// both slots before the rebuild methods that fill them.
void RiderDetailSheet::buildHeader() {
  const PelotonRiderProfile& profile = *inputs_.profile;
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("rider-sheet-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the width of the viewport. With the horizontal scroll bar off, content
  // wider than the viewport could not be reached.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 0, 16, 24);
  column->setSpacing(12);

  // The host holds the hero's place at the top of the column, so that rebuildHero() can swap the
  // widget without having to find its position again.
  auto* heroHost = new QWidget(content);
  heroSlot_ = new QVBoxLayout(heroHost);
  heroSlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(heroHost);
  rebuildHero();

  // Key numbers over the rider's Zwift data line: the figures are the Zwift
  // data's, so the row and the line under it never disagree; the peloton
  // view's stand in while it loads or where it has none.
  RiderKeyNumberFallback fallback;
  // Without a peloton view these three stay empty and show as dashes until the Zwift data supplies
  // them.
  if (inputs_.view) {
    if (inputs_.view->category) fallback.category = inputs_.view->category->toUpper();
    fallback.velo = inputs_.view->velo;
    fallback.veloCategory = inputs_.view->veloCategory;
  }
  fallback.zrs = profile.zrs;
  fallback.marketValue = profile.marketValue;
  // The second argument is true when the signed-in rider looks at their own sheet. The callback
  // holds a copy of the fallback because it can run after this method has returned.
  column->addWidget(new ZwiftDataLoader(
      inputs_.riderId, zwiftSignedInRiderId() == inputs_.riderId,
      [fallback](QWidget* context, const ZwiftDataView& view) -> QWidget* {
        auto* box = new QWidget(context);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(riderKeyNumbers(fallback, view.data));
        stack->addWidget(new ZwiftDataLine(view, box));
        return box;
      },
      content));
  // The rider's card in the team's card style, under the numbers it repeats.
  if (profile.teamId && RiderSheetHooks::instance().riderCard)
    if (QWidget* card = RiderSheetHooks::instance().riderCard(profile, inputs_.view, jerseyNumber()))
      column->addWidget(card);

  // Follower counts and the contact row.
  RiderContactInputs contact{inputs_.riderId,  profile.displayName, profile.avatarUrl,  profile.teamId,
                             profile.teamName, profile.specialty,   profile.zrs,        inputs_.onToggleCompare,
                             inputs_.inCompare};
  column->addWidget(new RiderSocialBar(
      inputs_.riderId,
      [contact](RiderSocialControls controls) -> RiderSocialRow* {
        return new RiderContactActions(contact, std::move(controls));
      },
      content));

  // The link gets a wrapper instead of pushing directly, so the sheet closes before the route
  // changes. A null link leaves no gap in the column.
  if (QWidget* link = makeRiderCvLink(inputs_.riderId, [this](std::function<void()> push) { closeSheetThen(push); }, content))
    column->addWidget(link, 0, Qt::AlignLeft);

  auto* bar = new TabBarFrame(content);
  bar->setObjectName(QStringLiteral("rider-sheet-tabs"));
  // The 42 px of a tab cell plus the 4 px margin above and below.
  bar->setFixedHeight(50);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(4, 4, 4, 4);
  barRow->setSpacing(4);
  // The order matters beyond the looks: pickTab() compares a button's index with the numeric value
  // of the enumerator, so this list has to follow the enum's order.
  for (RiderSheetTab t : {RiderSheetTab::overview, RiderSheetTab::form, RiderSheetTab::career, RiderSheetTab::trophies}) {
    auto* cell = new TabCell(riderSheetTabLabel(t), bar);
    cell->setObjectName(QStringLiteral("rider-tab-") + riderSheetTabName(t));
    cell->setChecked(t == tab_);
    connect(cell, &QAbstractButton::clicked, this, [this, t] { pickTab(t); });
    barRow->addWidget(cell, 1);
    tabButtons_.append(cell);
  }
  column->addWidget(bar);

  auto* bodyHost = new QWidget(content);
  bodySlot_ = new QVBoxLayout(bodyHost);
  bodySlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(bodyHost);
  column->addStretch(1);
  scroll->setWidget(content);
  content_ = content;
  layout_->addWidget(scroll);
  // Comes last because it needs bodySlot_ to exist. From here on the body changes through
  // pickTab().
  rebuildTab();
}

// Throws the current hero away and builds a new one from the profile and the cached team identity.
// It keeps no state in the hero itself, so it can run as often as the cache changes.
void RiderDetailSheet::rebuildHero() {
  if (!heroSlot_ || !inputs_.profile) return;
  const PelotonRiderProfile& profile = *inputs_.profile;
  // deleteLater() frees the old hero only when control returns to the event loop. Hiding it first
  // takes it out of the layout at once, so the old and the new hero are not shown one above the
  // other.
  if (hero_) {
    hero_->hide();
    hero_->deleteLater();
  }
  std::optional<TeamIdentity> identity;
  if (profile.teamId) identity = TeamBadgeCache::instance().identityOf(*profile.teamId, profile.teamName, profile.teamTag);
  const std::optional<int> number = jerseyNumber();

  hero_ = new QWidget;
  hero_->setObjectName(QStringLiteral("rider-sheet-hero"));
  auto* column = new QVBoxLayout(hero_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // The children of the band are placed by coordinates and not by a layout, because the avatar has
  // to overlap the lower edge of the coloured part.
  auto* area = new HeroBand(identity, hero_);
  area->setFixedHeight(170);
  column->addWidget(area);

  if (identity && profile.teamId) {
    auto* crest = new TeamBadge(*profile.teamId, TeamBadgeSize::m, profile.teamName, profile.teamTag, area);
    crest->setObjectName(QStringLiteral("rider-sheet-crest"));
    crest->move(12, 12);
  } else {
    QLabel* free = pill(QStringLiteral("FREE AGENT"), QorColors::onPrimary(), QStringLiteral("rider-sheet-free-agent"));
    // A label does not paint its background by default, so the green set in the palette below
    // would not show without this.
    free->setAutoFillBackground(true);
    QPalette pal = free->palette();
    pal.setColor(QPalette::Window, QorColors::success());
    free->setPalette(pal);
    free->setParent(area);
    free->move(12, 12);
  }
  if (number) {
    auto* box = new NumberBox(*number, identity ? identity->primaryColor() : QColor(0x2A, 0x2F, 0x38),
                              identity ? identity->accentColor() : QorColors::success(), area);
    // The box is outside any layout and has to take its own size first, as the next line uses its
    // width to align it to the right.
    box->adjustSize();
    box->move(std::max(0, area->width() - box->width() - 12), 12);  // kept at the right on resize below
  }
  const PersonRef person{inputs_.riderId, profile.displayName, profile.avatarUrl.value_or(QString()),
                         profile.teamName.value_or(QString()), {}};
  auto* avatar = new AvatarCircle(profile.avatarUrl.value_or(QString()), profile.displayName, inputs_.riderId, 84);
  avatar->setObjectName(QStringLiteral("rider-sheet-avatar"));
  auto* face = new PersonTap(person, avatar, true, true, true, area);
  face->setObjectName(QStringLiteral("rider-sheet-face"));
  // Starting at y = 78, the 84 px avatar reaches down to 162, across the band's edge at 120 and
  // within the 170 px of the area.
  face->move(16, 78);
  QString teamLine = QStringLiteral("Free agent");
  if (profile.teamName) {
    teamLine = *profile.teamName + QStringLiteral(" · ") + profile.roleLabel.value_or(QStringLiteral("Rider"));
  }
  auto* texts = new QWidget(area);
  auto* textColumn = new QVBoxLayout(texts);
  textColumn->setContentsMargins(0, 0, 0, 0);
  textColumn->setSpacing(2);
  QLabel* name = plain(profile.displayName, 20, 800, QorColors::textPrimary(), QStringLiteral("rider-sheet-name"));
  name->setWordWrap(false);
  textColumn->addWidget(name);
  // The location goes in front when it is more than blanks. A rider without a team located in
  // Norway reads "Norway  Free agent"; with a team, the second part is the team's name and the
  // role.
  QString nationLine = teamLine;
  if (profile.location && !profile.location->trimmed().isEmpty()) nationLine = *profile.location + QStringLiteral("  ") + teamLine;
  QLabel* team = plain(nationLine, 12, 400, QorColors::textSecondary(), QStringLiteral("rider-sheet-team-line"));
  team->setWordWrap(false);
  textColumn->addWidget(team);
  // The x of 116 is the avatar's left edge of 16, its 84 px and a gap of 16. The y of 128 starts
  // just below the stripe, which ends at 124.
  texts->move(116, 128);
  texts->resize(400, 44);
  // Children that depend on the width follow the band's size.
  class Placer : public QObject {
   public:
    // Being a child of the area ties the filter's life to it, so the pointers it holds are not
    // used after the hero is gone. The texts are a child of the same area.
    Placer(QWidget* area, QWidget* texts) : QObject(area), area_(area), texts_(texts) { area->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Resize) {
        // Keeps 116 px free at the left and 16 at the right: a band 688 px wide gives texts of
        // 556. The lower limit of 0 covers bands narrower than that.
        texts_->resize(std::max(0, area_->width() - 116 - 16), texts_->sizeHint().height());
        if (auto* box = area_->findChild<QLabel*>(QStringLiteral("rider-sheet-number")))
          box->move(area_->width() - box->width() - 12, 12);
      }
      // Returning false passes the event on, so the band still handles its own resize.
      return false;
    }
    QWidget* area_;
    QWidget* texts_;
  };
  new Placer(area, texts);

  // Chips wrap onto further rows on a narrow sheet. Those whose value is missing are left out and
  // not shown empty.
  auto* chips = new QWidget(hero_);
  auto* flow = new ui::FlowLayout(chips);
  flow->setSpacings(8, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  if (inputs_.view && inputs_.view->category)
    flow->addWidget(pill(inputs_.view->category->toUpper(), QorColors::primary(), QStringLiteral("rider-sheet-category")));
  if (profile.specialty && !profile.specialty->isEmpty())
    flow->addWidget(
        pill(specialtyText(*profile.specialty), QorColors::textSecondary(), QStringLiteral("rider-sheet-specialty")));
  if (inputs_.view && inputs_.view->stats.age)
    flow->addWidget(pill(QStringLiteral("Age ") + QString::number(*inputs_.view->stats.age), QorColors::textSecondary(),
                         QStringLiteral("rider-sheet-age")));
  // Either a bucket that can be formatted or an exact time is enough. With neither, no label is
  // created, so no blank chip takes up space.
  if (inputs_.lastSeen && (formatLastSeenCoarse(inputs_.lastSeen->coarseBucket) || inputs_.lastSeen->exactLastSeenAt)) {
    auto* seen = new LastSeenLabel(inputs_.lastSeen->exactLastSeenAt, inputs_.lastSeen->coarseBucket);
    seen->setObjectName(QStringLiteral("rider-sheet-last-seen"));
    flow->addWidget(seen);
  }
  column->addWidget(chips);
  heroSlot_->addWidget(hero_);
}

void RiderDetailSheet::pickTab(RiderSheetTab tab) {
  // Without a profile there are no buttons and no body slot, and rebuildTab() would use a null
  // layout.
  if (!inputs_.profile) return;
  tab_ = tab;
  // Sets the state of the whole row, so that exactly the picked tab is checked. With form picked,
  // for example, the button at index 1 is checked and the others are cleared.
  for (int i = 0; i < tabButtons_.size(); ++i) tabButtons_[i]->setChecked(i == static_cast<int>(tab));
  rebuildTab();
}

// Just one tab body is in use at a time. A switch builds the new one from scratch, so state held
// in the old body's widgets is lost unless they store it elsewhere.
void RiderDetailSheet::rebuildTab() {
  if (body_) {
    // Hidden first for the same reason as the hero: the old body stays alive until the event loop
    // runs and would otherwise still take up room beside the new one.
    body_->hide();
    body_->deleteLater();
  }
  switch (tab_) {
    case RiderSheetTab::overview: body_ = overview(); break;
    case RiderSheetTab::form: body_ = form(); break;
    case RiderSheetTab::career: body_ = career(); break;
    case RiderSheetTab::trophies: body_ = trophies(); break;
  }
  // The body is used without a null check, so the four tab methods must return a widget even when
  // they have nothing to show.
  body_->setObjectName(QStringLiteral("rider-tab-body-") + riderSheetTabName(tab_));
  bodySlot_->addWidget(body_);
}

QWidget* RiderDetailSheet::overview() {
  const PelotonRiderProfile& profile = *inputs_.profile;
  const RiderSheetHooks& hooks = RiderSheetHooks::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(12);

  auto* attributes = new QWidget(box);
  attributes->setObjectName(QStringLiteral("rider-group-attributes"));
  auto* attributesColumn = new QVBoxLayout(attributes);
  attributesColumn->setContentsMargins(0, 0, 0, 0);
  attributesColumn->addWidget(new RiderRadarSection(inputs_.riderId));
  addIf(attributesColumn, hook(hooks.ageBlock, inputs_.riderId));
  column->addWidget(attributes);

  struct Jersey {
    std::optional<int> place;
    const char* emoji;
    const char* label;
    const char* key;
  };
  // Place, emoji, caption and key side by side, so that the loop below can treat the jerseys
  // alike. A new jersey also needs a term in the condition that follows, or a rider who holds just
  // that one gets no section.
  const Jersey jerseys[] = {{profile.yellowPosition, "🟡", "GC", "rider-jersey-gc"},
                            {profile.greenPosition, "🟢", "Points", "rider-jersey-points"},
                            {profile.redPosition, "🔴", "KOM", "rider-jersey-kom"}};
  if (profile.yellowPosition || profile.greenPosition || profile.redPosition) {
    auto* season = new QWidget(box);
    season->setObjectName(QStringLiteral("rider-this-season"));
    auto* seasonColumn = new QVBoxLayout(season);
    seasonColumn->setContentsMargins(0, 0, 0, 0);
    seasonColumn->setSpacing(8);
    seasonColumn->addWidget(heading(QStringLiteral("THIS SEASON")));
    auto* badges = new QWidget(season);
    auto* flow = new ui::FlowLayout(badges);
    flow->setSpacings(8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Jersey& j : jerseys)
      if (j.place)
        flow->addWidget(jerseyBadge(QString::fromUtf8(j.emoji), QString::fromUtf8(j.label), *j.place,
                                    QString::fromLatin1(j.key)));
    seasonColumn->addWidget(badges);
    column->addWidget(season);
  }
  if (profile.teamName) column->addWidget(teamBlock());
  // Shows itself only for a team the viewer plans, and not for its own riders.
  column->addWidget(new WatchRiderAction(inputs_.riderId, profile.displayName, std::nullopt, {}, profile.teamId, 0,
                                         false));

  auto* divider = new QWidget(box);
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::Window, QorColors::borderSubtle());
  divider->setPalette(pal);
  column->addWidget(divider);

  // Trimmed once here, so a bio of nothing but blanks counts as missing both for the subtitle and
  // for the panel inside the section.
  const QString bio = profile.bio.value_or(QString()).trimmed();
  QorCollapsibleOptions about;
  about.title = QStringLiteral("Wardrobe, photos and bio");
  about.subtitle = bio.isEmpty() ? QStringLiteral("The kit they wear and their gallery") : bio;
  about.subtitleWhenOpen = true;
  about.leadingIcon = kIconPhotoLibrary;
  // The id contains no rider id, so the section uses the same key whichever rider is shown.
  about.memoryId = QStringLiteral("peloton.rider.about");
  const QString riderId = inputs_.riderId;
  // Captures copies of the id and the bio and not this, so the builder doesn't depend on the sheet
  // when the section calls it.
  about.body = [riderId, bio]() -> QWidget* {
    auto* body = new QWidget;
    auto* c = new QVBoxLayout(body);
    c->setContentsMargins(0, 8, 0, 0);
    c->setSpacing(8);
    addIf(c, hook(RiderSheetHooks::instance().wardrobe, riderId));
    c->addWidget(new RiderGalleryStrip(riderId));
    if (!bio.isEmpty()) {
      c->addWidget(heading(QStringLiteral("BIO")));
      auto* panel = new Panel(QorColors::surface());
      auto* p = new QVBoxLayout(panel);
      p->setContentsMargins(14, 12, 14, 12);
      p->addWidget(qorFlowLabel(bio, QorTextStyle{QorType::font(14), QorColors::textPrimary(), 1.5},
                                QStringLiteral("rider-bio")));
      c->addWidget(panel);
    }
    return body;
  };
  auto* section = new QorCollapsibleSection(about, box);
  section->setObjectName(QStringLiteral("rider-group-about"));
  column->addWidget(section);
  return box;
}

// Needs a profile with a team name, which overview() checks before calling. The team id is tested
// separately: without it the block has a name and role but no kit or badge.
QWidget* RiderDetailSheet::teamBlock() {
  const PelotonRiderProfile& profile = *inputs_.profile;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("rider-team-block"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(heading(QStringLiteral("TEAM")));
  auto* panel = new Panel(QorColors::surface());
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(14, 12, 14, 12);
  inner->setSpacing(10);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  if (profile.teamId) {
    auto* swatch = new KitSwatch(TeamBadgeCache::instance().identityOf(*profile.teamId, profile.teamName, profile.teamTag),
                                 KitSwatchSize::l, *profile.teamId, profile.teamName, profile.teamTag);
    swatch->setObjectName(QStringLiteral("rider-team-kit"));
    row->addWidget(swatch);
    auto* badge = new TeamBadge(*profile.teamId, TeamBadgeSize::m, profile.teamName, profile.teamTag);
    badge->setObjectName(QStringLiteral("rider-team-badge"));
    row->addWidget(badge, 0, Qt::AlignVCenter);
  }
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(plain(*profile.teamName, 15, 700, QorColors::textPrimary(), QStringLiteral("rider-team-name")));
  if (profile.divisionName && !profile.divisionName->isEmpty())
    names->addWidget(plain(*profile.divisionName, 12, 400, QorColors::textMuted(), QStringLiteral("rider-team-division")));
  row->addLayout(names, 1);
  inner->addLayout(row);
  inner->addWidget(infoPair(QStringLiteral("ROLE"), profile.roleLabel.value_or(QStringLiteral("Rider"))));
  column->addWidget(panel);

  // Both parts are percent-encoded, so that a slash in the id or an ampersand in the name can't
  // split the route. The name "Ann & Bo" becomes "Ann%20%26%20Bo".
  const QString contract = QStringLiteral("/rider/") + QString::fromUtf8(QUrl::toPercentEncoding(inputs_.riderId)) +
                           QStringLiteral("/contract?name=") +
                           QString::fromUtf8(QUrl::toPercentEncoding(profile.displayName));
  auto* button = new QPushButton(QStringLiteral("View contract details"), box);
  button->setObjectName(QStringLiteral("rider-view-contract-btn"));
  qorSetButtonKind(button, QorButtonKind::outlined);
  button->setMinimumHeight(44);
  setMaterialButtonIcon(button, kIconDocument, 18, QorColors::primary());
  connect(button, &QPushButton::clicked, this, [this, contract] {
    // The router is looked up while this widget is still in the sheet, before closing starts. The
    // QPointer turns null if the router goes away in the meantime, and the push is then skipped.
    closeSheetThen([router = QPointer<routing::Router>(routing::Router::of(this)), contract] {
      if (router) startDetached(router->push(contract));
    });
  });
  column->addWidget(button);
  return box;
}

// Needs a profile with a condition, which form() checks before calling. The fields inside are
// optional one by one, and a missing one adds no row.
QWidget* RiderDetailSheet::conditionBlock() {
  const RiderCondition& c = *inputs_.profile->condition;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("rider-condition"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(heading(QStringLiteral("CONDITION")));
  auto* estimated = new EstimatedLabel(QStringLiteral("Estimated — the form model is being rebuilt."));
  estimated->setObjectName(QStringLiteral("rider-condition-estimated"));
  head->addWidget(estimated);
  head->addStretch(1);
  column->addLayout(head);
  auto* panel = new Panel(QorColors::surface());
  // Equal to the top and bottom margins of 12 each, the height the panel has when none of the
  // fields are set.
  panel->setMinimumHeight(24);
  auto* inner = new QVBoxLayout(panel);
  inner->setContentsMargins(14, 12, 14, 12);
  inner->setSpacing(10);
  // A value of 0 is still a value and gets a row with an empty track; just an absent one is
  // skipped.
  if (c.fitness) inner->addWidget(new ConditionBar(QStringLiteral("FITNESS"), *c.fitness, QorColors::success()));
  if (c.fatigue) inner->addWidget(new ConditionBar(QStringLiteral("FATIGUE"), *c.fatigue, QorColors::error()));
  if (c.morale) inner->addWidget(new ConditionBar(QStringLiteral("MORALE"), *c.morale, QorColors::info()));
  // The dot and the text are derived from the same word, so they match as long as the two
  // availability helpers do. The text is shown in upper case, even for a word the helpers don't
  // know.
  if (c.availability) {
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(plain(availabilityEmoji(*c.availability), 14, 400, QorColors::textPrimary()));
    QLabel* text = plain(c.availability->toUpper(), 12, 800, availabilityColor(*c.availability),
                         QStringLiteral("rider-condition-availability"));
    QFont f = text->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    text->setFont(f);
    line->addWidget(text, 1);
    inner->addLayout(line);
  }
  if (c.notes && !c.notes->isEmpty())
    inner->addWidget(plain(*c.notes, 13, 400, QorColors::textMuted(), QStringLiteral("rider-condition-notes")));
  column->addWidget(panel);
  return box;
}

QWidget* RiderDetailSheet::form() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(12);
  // The block reads the condition without checking it, so this test is what makes the call valid.
  if (inputs_.profile->condition) column->addWidget(conditionBlock());
  // The form and training areas fill the rider's one form-and-training seam,
  // the same one the CV and the training board read.
  addIf(column, makeRiderFormSection(RiderSectionArgs{inputs_.riderId, std::nullopt}));
  addIf(column, makeRiderTrainingSection(RiderSectionArgs{inputs_.riderId, std::nullopt}));
  // Added without a condition, so this tab has content even when there is no condition block and
  // both sections above return null.
  column->addWidget(new RiderEnergyTraceLoader(inputs_.riderId, QMargins(0, 0, 0, 18)));
  return box;
}

// Team history and palmares are there for all riders; the two blocks after them depend on their
// hooks and keep this order.
QWidget* RiderDetailSheet::career() {
  const RiderSheetHooks& hooks = RiderSheetHooks::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  column->addWidget(new RiderTeamHistorySection(inputs_.riderId));
  column->addWidget(new RiderPalmaresSection(inputs_.riderId));
  addIf(column, hook(hooks.zrlHistory, inputs_.riderId));
  addIf(column, hook(hooks.activityFeed, inputs_.riderId));
  return box;
}

// The content comes entirely from the hook. When it is unset the method still returns an empty
// box, because rebuildTab() needs a widget to name and add.
QWidget* RiderDetailSheet::trophies() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  addIf(column, hook(RiderSheetHooks::instance().trophies, inputs_.riderId));
  return box;
}

// Closes the surrounding sheet, if there is one, and then runs the step. Callers must fetch what
// they need from the widget tree beforehand and capture it, as the contract button does with the
// router.
void RiderDetailSheet::closeSheetThen(std::function<void()> next) {
  if (QorModal* sheet = QorModal::of(this)) sheet->close();
  // The function was passed by value and no member is read after close(), so this line does not
  // rely on the widget's own state.
  if (next) next();
}

}  // namespace qor
