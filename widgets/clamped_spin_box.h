#pragma once

// A spin box that takes any number typed and brings it into its range when the typing ends
// (Enter or leaving the field), instead of refusing the keys that would leave the range: 99999
// typed into 100…1500 becomes 1500, not 999. It reports a value only when the typing ends, and
// only a value that changed.

#include <QSpinBox>
#include <algorithm>

namespace halvora {

class TClampedSpinBox : public QSpinBox {
 public:
  explicit TClampedSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) {
    setKeyboardTracking(false);
  }

 protected:
  QValidator::State validate(QString& text, int& position) const override {
    const QValidator::State state = QSpinBox::validate(text, position);
    if (state != QValidator::Invalid) return state;
    // Digits out of range may still be typed; fixup brings them in.
    const QString digits = text.trimmed();
    bool number = false;
    digits.toLongLong(&number);
    return number || digits.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
  }
  void fixup(QString& text) const override {
    bool number = false;
    const long long value = text.trimmed().toLongLong(&number);
    if (!number) return QSpinBox::fixup(text);
    text = QString::number(std::clamp<long long>(value, minimum(), maximum()));
  }
};

}  // namespace halvora
