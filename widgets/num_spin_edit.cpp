/*
 * Builds a numeric field from a QLineEdit and a painted button laid side by side. The text is the
 * only store of the number: Value parses it on demand and SetValue clamps it and writes it back,
 * so Step, Leave and the type and decimal setters all pass through the text. The editor's event
 * filter screens typed keys, turns arrow keys into steps and hands dialog keys to the window. The
 * button reports presses to ButtonPressed, which steps once and starts repeat_; RepeatTick keeps
 * stepping while the button is held.
 */
#include "widgets/num_spin_edit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/errors.h"
#include "platform/format.h"

namespace halvora {

// The spin button: up above its middle (stacked) or above its diagonal from the bottom-left to
// the top-right corner (diagonal), down below.
class TNumSpinEdit::TButton : public QWidget {
 public:
  // As a nested class the button reaches its owner's private members, such as repeat_ and
  // ButtonPressed.
  explicit TButton(TNumSpinEdit* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("SpinButton"));
    setCursor(Qt::ArrowCursor);
  }
  bool Held() const { return held_; }
  bool UpAt(QPointF at) const {
    const double w = width(), h = height();
    if (owner_->ButtonKind() == bkStandard) return at.y() < h / 2;
    // The diagonal from the bottom-left (0, h) to the top-right (w, 0) is y = h − x·h/w; on a
    // 20×20 button the point (5, 10) lies above the line at 15, so it is up.
    return at.y() < h - at.x() * h / w;
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    // The position is in the button's own coordinates, as UpAt expects.
    pressedUp_ = UpAt(event->position());
    update();
    owner_->ButtonPressed(pressedUp_);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    // A release from any button clears held_ and stops the repeat.
    held_ = false;
    owner_->repeat_.stop();
    update();
  }
  void paintEvent(QPaintEvent*) override;

 private:
  TNumSpinEdit* owner_;
  bool held_ = false;
  bool pressedUp_ = true;
};

void TNumSpinEdit::TButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPalette& pal = palette();
  // The half-pixel inset puts one-pixel lines on pixel centres under antialiasing.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // A read-only field draws its glyphs in the disabled colour.
  const bool enabled = isEnabled() && !owner_->ReadOnly();
  const QColor face = pal.color(QPalette::Button), pressed = pal.color(QPalette::Mid);
  const QColor line = pal.color(QPalette::Shadow);
  const QColor glyph = enabled ? pal.color(QPalette::ButtonText)
                               : pal.color(QPalette::Disabled, QPalette::ButtonText);
  QPainterPath upper, lower;
  if (owner_->ButtonKind() == bkStandard) {
    upper.addRect(QRectF(r.topLeft(), QPointF(r.right(), r.center().y())));
    lower.addRect(QRectF(QPointF(r.left(), r.center().y()), r.bottomRight()));
  } else {
    // The upper triangle is the part above the diagonal that UpAt tests.
    upper.addPolygon(QPolygonF({r.topLeft(), r.topRight(), r.bottomLeft()}));
    lower.addPolygon(QPolygonF({r.topRight(), r.bottomRight(), r.bottomLeft()}));
  }
  p.fillPath(upper, held_ && pressedUp_ ? pressed : face);
  p.fillPath(lower, held_ && !pressedUp_ ? pressed : face);
  p.setPen(line);
  p.drawRect(r);
  if (owner_->ButtonKind() == bkStandard)
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  else
    p.drawLine(r.bottomLeft(), r.topRight());
  // A small triangle in each part: up in the upper one, down in the lower one.
  const double s = std::max(2.0, std::min(width(), height()) / 5.0);
  // s is half the base width and the height of each triangle; d turns it over. For up (d = −1) the
  // base lies at c.y + s/2 and the apex at c.y − s/2.
  auto triangle = [&](QPointF c, bool up) {
    const double d = up ? -1 : 1;
    return QPolygonF({QPointF(c.x() - s, c.y() - d * s / 2), QPointF(c.x() + s, c.y() - d * s / 2),
                      QPointF(c.x(), c.y() + d * s / 2)});
  };
  QPointF upCentre, downCentre;
  if (owner_->ButtonKind() == bkStandard) {
    upCentre = QPointF(r.center().x(), r.top() + r.height() / 4);
    downCentre = QPointF(r.center().x(), r.bottom() - r.height() / 4);
  } else {
    upCentre = QPointF(r.left() + r.width() / 3.2, r.top() + r.height() / 3.2);
    downCentre = QPointF(r.right() - r.width() / 3.2, r.bottom() - r.height() / 3.2);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(glyph);
  p.drawPolygon(triangle(upCentre, true));
  p.drawPolygon(triangle(downCentre, false));
}

TNumSpinEdit::TNumSpinEdit(QWidget* parent)
    : QWidget(parent), editor_(new QLineEdit(this)), button_(new TButton(this)) {
  editor_->setObjectName(QStringLiteral("Editor"));
  // Starts at "0" so that Value converts before any SetValue.
  editor_->setText(QStringLiteral("0"));
  // The filter sees the editor's keys and its loss of focus.
  editor_->installEventFilter(this);
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Focusing the field focuses its editor.
  setFocusProxy(editor_);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Fires at every text change, SetValue's own included.
  connect(editor_, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  connect(editor_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // The menu is deleted when exec returns.
    std::unique_ptr<QMenu> menu(editor_->createStandardContextMenu());
    // Cutting and pasting change the text: not while it may not be typed into.
    const bool editable = editorEnabled_ && !ReadOnly();
    for (QAction* action : menu->actions()) {
      const QString name = action->objectName();
      // Actions are found by their object name; the rest keep their state.
      if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste"))
        action->setEnabled(action->isEnabled() && editable);
    }
    menu->exec(editor_->mapToGlobal(at));
  });
  repeat_.setSingleShot(false);
  connect(&repeat_, &QTimer::timeout, this, [this] { RepeatTick(); });
  LayOut();
}

QWidget* TNumSpinEdit::Button() const {
  return button_;
}

long double TNumSpinEdit::Value() const {
  const QString text = editor_->text();
  if (valueType_ == vtFloat) return StrToFloat(text);
  bool ok = false;
  // Trimming lets " 12 " convert to 12; in an integer field "12.5" does not convert and throws.
  const qlonglong integer = text.trimmed().toLongLong(&ok);
  if (!ok) throw EConvertError(NotANumberMessage(text));
  return static_cast<long double>(integer);
}

double TNumSpinEdit::value() const {
  try {
    return static_cast<double>(Value());
  } catch (const EConvertError&) {
    // NaN lets code reading the property go on without catching.
    return std::numeric_limits<double>::quiet_NaN();
  }
}

void TNumSpinEdit::SetValue(long double value) {
  value = Clamp(value);
  QString text;
  if (valueType_ == vtFloat) {
    text = FloatToStrFixed(value, 15, decimal_);
  } else {
    // Rounding halves to even gives 2.5 → 2 and 3.5 → 4.
    const long double rounded = std::nearbyint(value);  // halves to even
    // Past ±9e18, near the limit of qlonglong, the cast is avoided and the text comes from
    // FloatToStr.
    text = std::fabs(rounded) < 9e18L ? QString::number(static_cast<qlonglong>(rounded))
                                      : FloatToStr(rounded);
  }
  editor_->setText(text);
}

void TNumSpinEdit::SetValueType(TValueType value) {
  // Read before the type changes, since Value parses by the type in force; a text that does not
  // convert throws here and leaves the type as it was.
  const long double current = Value();
  valueType_ = value;
  if (value == vtInteger) {
    increment_ = std::nearbyint(increment_);
    // An increment of 0.4 rounds to 0 and becomes 1; 2.5 rounds to 2.
    if (increment_ == 0) increment_ = 1;
  }
  SetValue(current);
}

void TNumSpinEdit::SetDecimal(int value) {
  const long double current = Value();
  decimal_ = value;
  SetValue(current);
}

void TNumSpinEdit::SetButtonKind(TButtonKind value) {
  buttonKind_ = value;
  LayOut();
  button_->update();
}

void TNumSpinEdit::SetReadOnly(bool value) {
  editor_->setReadOnly(value);
  button_->update();
}

long double TNumSpinEdit::Clamp(long double value) const {
  // Equal bounds, 0 and 0 by default, mean no range.
  if (minValue_ == maxValue_) return value;
  if (value < minValue_) return minValue_;
  if (value > maxValue_) return maxValue_;
  return value;
}

void TNumSpinEdit::Step(bool up) {
  // A read-only field beeps and changes nothing, and no click callback runs.
  if (ReadOnly()) {
    QApplication::beep();
    return;
  }
  const QString before = editor_->text();
  SetValue(Value() + (up ? increment_ : -increment_));
  // The modified flag is set only when the text changed: at the maximum a step up writes the same
  // text, yet OnTopClick still runs.
  if (editor_->text() != before) editor_->setModified(true);
  if (up && OnTopClick) OnTopClick(this);
  if (!up && OnBottomClick) OnBottomClick(this);
}

void TNumSpinEdit::StepUp() {
  Step(true);
}

void TNumSpinEdit::StepDown() {
  Step(false);
}

bool TNumSpinEdit::Accepts(const QString& typed) const {
  const QString text = editor_->text();
  for (const QChar c : typed) {
    if (!c.isPrint()) continue;  // control characters pass
    // Signs are accepted anywhere in the text.
    if (c == QLatin1Char('+') || c == QLatin1Char('-') || c.isDigit()) continue;
    if (valueType_ != vtFloat) return false;
    // One separator and one exponent a text, checked against the whole current text: a second
    // separator is refused even when it would replace a selected one.
    if (c == DecimalSeparator() && !text.contains(DecimalSeparator())) continue;
    if ((c == QLatin1Char('e') || c == QLatin1Char('E')) &&
        !text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
      continue;
    return false;
  }
  return true;
}

bool TNumSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  // Only the editor is filtered here.
  if (watched != editor_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    // Clamps the value, then returns false so the editor still handles its loss of focus.
    Leave();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Consumed, so the caret does not move.
  if (arrowKeys_ && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    Step(key->key() == Qt::Key_Up);
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
    // A dialog key: the window decides (a dialog's default button, or its cancel).
    if (QWidget* owner = window(); owner && owner != this) {
      // A copy goes to the window, sent at once.
      QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
      QApplication::sendEvent(owner, &copy);
    }
    // Return and Enter stop here; Escape also reaches the editor.
    return key->key() != Qt::Key_Escape;
  }
  const bool editable = editorEnabled_ && !ReadOnly();
  if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)) {
    // Beeps whenever the editor is disabled or read-only.
    if (editable) return false;
    QApplication::beep();
    return true;
  }
  // With the editor disabled, deleting is refused; arrows and dialog keys were handled above.
  if (!editorEnabled_ && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
    QApplication::beep();
    return true;
  }
  const QString typed = key->text();
  // Keys without a printing character, such as navigation, go to the editor unchecked.
  if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
  if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;  // shortcuts
  if (!editorEnabled_ || !Accepts(typed)) {
    QApplication::beep();
    return true;
  }
  return false;
}

void TNumSpinEdit::Leave() {
  // A text that does not convert stays as typed: reading Value reports it.
  long double value;
  try {
    value = Value();
  } catch (const EConvertError&) {
    return;
  }
  // Only a value out of range is rewritten: in 1..10, "15" becomes "10", while "05" stays as
  // typed.
  if (Clamp(value) != value) SetValue(value);
}

void TNumSpinEdit::ButtonPressed(bool up) {
  // The click focuses the editor unless it takes no focus or the field is disabled.
  if (editor_->focusPolicy() != Qt::NoFocus && isEnabled()) editor_->setFocus(Qt::MouseFocusReason);
  repeatUp_ = up;
  // A repeat still running from an earlier press stops before this one.
  repeat_.stop();
  Step(up);
  // With the defaults, one step comes at the press, the next after 400 ms, then one every 100 ms.
  if (button_->Held()) repeat_.start(firstInterval_);
}

void TNumSpinEdit::RepeatTick() {
  // The release stops the timer as well; this stops it if a tick still comes after held_ is clear.
  if (!button_->Held()) {
    repeat_.stop();
    return;
  }
  // From the second tick on, the timer runs at the later interval.
  repeat_.setInterval(nextInterval_);
  Step(repeatUp_);
}

void TNumSpinEdit::SetRepeatIntervals(int first, int next) {
  firstInterval_ = first;
  nextInterval_ = next;
}

void TNumSpinEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  editor_->setFocus(event->reason());
}

QSize TNumSpinEdit::sizeHint() const {
  // Room for a signed number with a few decimals, and the button.
  const QSize editor = editor_->sizeHint();
  // The sample text plus 12 pixels for the number, and the editor's height again for the button.
  const int text = editor_->fontMetrics().horizontalAdvance(QStringLiteral("-0000,000")) + 12;
  return QSize(text + editor.height(), editor.height());
}

QSize TNumSpinEdit::minimumSizeHint() const {
  const QSize editor = editor_->minimumSizeHint();
  const int text = editor_->fontMetrics().horizontalAdvance(QStringLiteral("-0,000")) + 12;
  return QSize(std::max(editor.width(), text) + editor.height(), editor.height());
}

void TNumSpinEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void TNumSpinEdit::LayOut() {
  const int h = height();
  // At a height of 24 a diagonal button is 24 wide, a standard one 16; a standard button is never
  // narrower than 12.
  const int buttonWidth = buttonKind_ == bkDiagonal ? h : std::max(12, h * 2 / 3);
  // The editor's width never goes below zero.
  editor_->setGeometry(0, 0, std::max(0, width() - buttonWidth), h);
  button_->setGeometry(width() - buttonWidth, 0, buttonWidth, h);
}

}  // namespace halvora
