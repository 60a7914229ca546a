// Runs the tests inside an application object on Qt's offscreen platform, so that windows can
// be created and driven without a display.

#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>

#include <QTemporaryDir>

#include "platform/application.h"
#include "platform/preferences.h"

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform warns about every window feature it lacks; nothing else is hidden.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  g_previousHandler = qInstallMessageHandler(FilterMessages);
  ::testing::InitGoogleTest(&argc, argv);
  halvora::THalvoraApplication application(argc, argv);
  // Nothing a test does is remembered, and the user's own settings are never read or written:
  // the tests of remembering turn it on over a settings folder of their own.
  QTemporaryDir settings;
  halvora::prefs::SetFolder(settings.path());
  halvora::prefs::SetEnabled(false);
  return RUN_ALL_TESTS();
}
