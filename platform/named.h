#pragma once

// Controls carry the names they are known by: a new object given its object name in one call.

#include <QObject>
#include <QString>

namespace halvora {

template <typename T>
T* Named(T* object, const QString& name) {
  object->setObjectName(name);
  return object;
}

template <typename T>
T* Named(T* object, const char* name) {
  return Named(object, QString::fromLatin1(name));
}

}  // namespace halvora
