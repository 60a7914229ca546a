#pragma once

#include <QString>
#include <stdexcept>

namespace halvora {

// Raised by the plotting classes; the message is the English text users see in the error box.
class EPlotError : public std::runtime_error {
 public:
  explicit EPlotError(const std::string& message) : std::runtime_error(message) {}
};

// Raised when a text does not convert to a number; the message quotes the text, in French.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
  // The message as a QString, for message boxes.
  QString Message() const { return QString::fromStdString(what()); }
};

// The message of a text that is not a number: "'abc' n'est pas une valeur numérique correcte".
QString NotANumberMessage(const QString& text);

}  // namespace halvora
