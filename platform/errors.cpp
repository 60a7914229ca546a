/*
 * Builds the French message for a text that is no number.
 */
#include "platform/errors.h"

namespace halvora {

QString NotANumberMessage(const QString& text) {
  return QStringLiteral("'%1' n'est pas une valeur numérique correcte").arg(text);
}

}  // namespace halvora
