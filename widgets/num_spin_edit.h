#pragma once

// The numeric field of the model windows: a one-line editor with a spin button (two stacked
// halves, or one square split by its diagonal) holding one integer or decimal number, clamped to
// an optional range and stepped by a fixed increment from the button or the arrow keys. Its
// number is also its Qt property "value".

#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace halvora {

class TNumSpinEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE setValue)

 public:
  enum TValueType { vtInteger, vtFloat };
  enum TButtonKind { bkStandard, bkDiagonal };

  explicit TNumSpinEdit(QWidget* parent = nullptr);

  // The number of the text (a decimal field with the locale's separator); a text that does not
  // convert raises the conversion error.
  long double Value() const;
  // Clamped, then shown: 15 significant digits and Decimal decimals, or rounded to an integer.
  void SetValue(long double value);
  TValueType ValueType() const { return valueType_; }
  // Rewrites the value in the new form; an integer field rounds its increment (0 becomes 1).
  void SetValueType(TValueType value);
  int Decimal() const { return decimal_; }
  void SetDecimal(int value);
  long double MinValue() const { return minValue_; }
  void SetMinValue(long double value) { minValue_ = value; }
  long double MaxValue() const { return maxValue_; }
  void SetMaxValue(long double value) { maxValue_ = value; }
  long double Increment() const { return increment_; }
  void SetIncrement(long double value) { increment_ = value; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool value) { editorEnabled_ = value; }
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool value) { arrowKeys_ = value; }
  TButtonKind ButtonKind() const { return buttonKind_; }
  void SetButtonKind(TButtonKind value);
  Qt::Alignment Alignment() const { return editor_->alignment(); }
  void SetAlignment(Qt::Alignment value) { editor_->setAlignment(value); }
  bool ReadOnly() const { return editor_->isReadOnly(); }
  void SetReadOnly(bool value);

  // Within MinValue..MaxValue, unless the two are equal.
  long double Clamp(long double value) const;
  // The steps of the button and the arrow keys.
  void StepUp();
  void StepDown();

  QLineEdit* Editor() const { return editor_; }
  QWidget* Button() const;
  QString Text() const { return editor_->text(); }
  void SetText(const QString& text) { editor_->setText(text); }

  // The repeat of a held button: the first interval, then every later one (400 and 100 ms).
  void SetRepeatIntervals(int first, int next);

  // The number or NaN, for outside code reading the property.
  double value() const;
  void setValue(double value) { SetValue(value); }

  std::function<void(TNumSpinEdit*)> OnChange;
  std::function<void(TNumSpinEdit*)> OnTopClick;
  std::function<void(TNumSpinEdit*)> OnBottomClick;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  class TButton;
  void Step(bool up);
  // Whether a typed character may enter the text; every control character may.
  bool Accepts(const QString& typed) const;
  void Leave();
  void ButtonPressed(bool up);
  void RepeatTick();
  void LayOut();

  QLineEdit* editor_;
  TButton* button_;
  QTimer repeat_;
  bool repeatUp_ = true;
  int firstInterval_ = 400, nextInterval_ = 100;
  TValueType valueType_ = vtInteger;
  int decimal_ = 2;
  long double minValue_ = 0, maxValue_ = 0, increment_ = 1;
  bool editorEnabled_ = true, arrowKeys_ = true;
  TButtonKind buttonKind_ = bkDiagonal;
};

}  // namespace halvora
