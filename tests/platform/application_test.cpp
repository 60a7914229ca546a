#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <stdexcept>

#include "platform/application.h"
#include "platform/errors.h"
#include "support/fake_desktop.h"

namespace halvora {
namespace {

class TThrowingObject : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw EPlotError("Invalid axis range");
    return QObject::event(event);
  }
};

TEST(Application, ReportsAnEscapingErrorAndGoesOn) {
  testing::TFakeDesktop desktop;
  desktop.ExpectMessage();
  TThrowingObject object;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QApplication::sendEvent(&object, &event));
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("Invalid axis range"));
  EXPECT_EQ(desktop.Messages[0].Icon, TMsgIcon::Error);
}

TEST(Desktop, AFilterNamesTheExtensionOfANameWithout) {
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("Fichier SVG (*.svg)")), QStringLiteral("svg"));
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("texte (*.txt *.TXT)")), QStringLiteral("txt"));
  EXPECT_EQ(SuffixOfFilter(QStringLiteral("autre (*)")), QString());
}

}  // namespace
}  // namespace halvora
