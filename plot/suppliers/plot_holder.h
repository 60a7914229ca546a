#pragma once

// Lines of text kept by the program under a name, for series whose source names the holder.

#include <QObject>
#include <QStringList>
#include <functional>

namespace halvora {

class TPlotHolder : public QObject {
  Q_OBJECT
 public:
  enum TPaddingPolicy { ppTotal, ppExtra };

  explicit TPlotHolder(QObject* parent = nullptr);
  ~TPlotHolder() override;

  const QString& ID() const { return id_; }
  void SetID(const QString& value) { id_ = value; }
  const QStringList& data() const { return data_; }
  // Copies the lines, then fires OnChange.
  void Setdata(const QStringList& value);
  // Shown with T standing for the first tab; the first T given becomes a tab.
  QString Textseparators() const;
  void SetTextseparators(const QString& value);
  // The separators as they are, the tab included.
  const QString& Separators() const { return separators_; }
  const QString& TextMarkers() const { return markers_; }
  void SetTextMarkers(const QString& value) { markers_ = value; }
  // Stored only.
  TPaddingPolicy XPaddingPolicy = ppExtra, YPaddingPolicy = ppExtra;
  std::int32_t XPadCount = 2, YPadCount = 10;

  std::function<void(TPlotHolder*)> OnChange;

  // The holder whose ID is exactly `id`, among those alive; null when there is none.
  static TPlotHolder* Find(const QString& id);

 private:
  QString id_;
  QStringList data_;
  QString separators_ = QStringLiteral("\t,");
  QString markers_ = QStringLiteral("'\"");
};

}  // namespace halvora
