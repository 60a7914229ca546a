/*
 * Keeps a list of every holder alive: the constructor appends it and the destructor removes it, so
 * Find only ever scans live holders. Setting the lines fires OnChange, and the separators swap
 * their first tab for a shown T both ways.
 */
#include "plot/suppliers/plot_holder.h"

#include <QList>

namespace halvora {

namespace {

QList<TPlotHolder*>& Holders() {
  static QList<TPlotHolder*> holders;
  return holders;
}

}  // namespace

TPlotHolder::TPlotHolder(QObject* parent) : QObject(parent) {
  Holders().append(this);
}

TPlotHolder::~TPlotHolder() {
  Holders().removeOne(this);
}

void TPlotHolder::Setdata(const QStringList& value) {
  data_ = value;
  if (OnChange) OnChange(this);
}

QString TPlotHolder::Textseparators() const {
  QString shown = separators_;
  const qsizetype tab = shown.indexOf(QLatin1Char('\t'));
  if (tab >= 0) shown[tab] = QLatin1Char('T');
  return shown;
}

void TPlotHolder::SetTextseparators(const QString& value) {
  separators_ = value;
  const qsizetype t = separators_.indexOf(QLatin1Char('T'));
  if (t >= 0) separators_[t] = QLatin1Char('\t');
}

// A linear scan, so with duplicate IDs the earliest-built holder still alive is returned.
TPlotHolder* TPlotHolder::Find(const QString& id) {
  for (TPlotHolder* holder : Holders())
    if (holder->ID() == id) return holder;
  return nullptr;
}

}  // namespace halvora
