#pragma once

// A model window under test at 1024 × 768, its timer ticking as fast as the event loop goes: its
// fields typed into by name, the event loop run until a condition holds.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "support/guards.h"
#include "widgets/num_spin_edit.h"

namespace halvora::testing {

template <typename TWindow>
class TModelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1024, 768);
    window_.show();
    window_.Timer1.setInterval(0);
  }
  void Type(const char* field, const QString& text) {
    auto* edit = window_.template findChild<TNumSpinEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->SetText(text);
  }
  // Lets the timer run until `done` holds (at most 20 s).
  bool Until(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) QCoreApplication::processEvents();
    return done();
  }
  bool Paused() { return Until([&] { return window_.Continuer->isVisible(); }); }
  QString Said() const { return window_.position->text(); }

  TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  TWindow window_;
};

}  // namespace halvora::testing
