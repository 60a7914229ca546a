#pragma once

// The program's windows as the program creates them, the main window shown at 1000 × 700 and
// driven through its menu items and slider, with a decimal comma.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>

#include "app/about_box.h"
#include "app/information_window.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/format.h"
#include "support/guards.h"

namespace halvora::testing {

class TFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms_ = CreateForms();
    ASSERT_EQ(forms_.size(), 9);
    form_ = qobject_cast<TForm1*>(forms_[0]);
    about_ = qobject_cast<TAboutBox*>(forms_[1]);
    info_ = qobject_cast<TForm3*>(forms_[2]);
    ASSERT_TRUE(form_ && about_ && info_);
    form_->resize(1000, 700);
    form_->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { qDeleteAll(forms_); }
  // Triggers the menu item of that object name, which must be there and enabled.
  void Trigger(const char* name) {
    auto* action = form_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  void MoveSlider(int position) {
    form_->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->setValue(position);
  }

  TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  QList<QWidget*> forms_;
  TForm1* form_ = nullptr;
  TAboutBox* about_ = nullptr;
  TForm3* info_ = nullptr;
};

}  // namespace halvora::testing
