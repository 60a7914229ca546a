/*
 * Tests the data series, a linked list of points kept in X order with ids, running bounds and
 * change notifications. Single and bulk adds are checked against each other on random input.
 * Duplicate and tolerance settings decide whether a point replaces another or joins the list. The
 * flat X and Y arrays read from the series are checked against the list after each kind of change.
 * The listener tests fix the order and codes of the notifications, including the one sent on
 * destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plot/model/data_series.h"

namespace halvora {
namespace {

struct TSeen {
  double X, Y;
  int Id;
  bool operator==(const TSeen&) const = default;
};

// Walks the list from FirstPoint through Next, so the order checked is the list's own, not the
// order of adding.
std::vector<TSeen> Points(const TDataSeries& s) {
  std::vector<TSeen> seen;
  for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next) seen.push_back({p->X, p->Y, p->Id});
  return seen;
}

// Lets gtest print a TSeen readably in failure messages.
void PrintTo(const TSeen& p, std::ostream* out) {
  *out << "(" << p.X << ", " << p.Y << " #" << p.Id << ")";
}

// Records the change kinds the series sends.
struct TKinds {
  std::vector<int> Seen;
  void Listen(TDataSeries& s) {
    // The series argument is ignored; only the change kind is kept, widened to int so the vectors
    // compare directly.
    s.RegisterListener(this, [this](TDataSeries*, std::uint8_t kind) { Seen.push_back(kind); });
  }
};

TEST(AddPoint, OrderReplacementAndIds) {
  {
    TDataSeries s;
    s.AddPoint(1, 5);
    s.AddPoint(2, 6);
    s.AddPoint(2, 7);  // same X: replaces the last point
    EXPECT_EQ(Points(s), (std::vector<TSeen>{{1, 5, 1}, {2, 7, 2}}));
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.LastPoint()->Y, 7);
  }
  {
    TDataSeries s;
    s.SetDuplicatesAllowed(true);
    s.AddPoint(1, 5);
    s.AddPoint(2, 6);
    s.AddPoint(2, 7);
    EXPECT_EQ(Points(s), (std::vector<TSeen>{{1, 5, 1}, {2, 6, 2}, {2, 7, 3}}));
  }
  {
    TDataSeries s;
    s.AddPoint(3, 0);
    s.AddPoint(1, 0);
    s.AddPoint(2, 0);
    // Ids record the order of adding, not the position: the point added first keeps id 1 though it
    // ends up last.
    EXPECT_EQ(Points(s), (std::vector<TSeen>{{1, 0, 2}, {2, 0, 3}, {3, 0, 1}}));
    EXPECT_EQ(s.FirstPoint()->X, 1);
    EXPECT_EQ(s.LastPoint()->X, 3);
  }
  {
    TDataSeries s;
    s.SetNumericalTolerance(0.1);
    s.AddPoint(1.0, 10);
    s.AddPoint(1.05, 20);  // within the tolerance of the last point
    // The replaced point keeps its id 1 and takes the new X as well as the new Y.
    EXPECT_EQ(Points(s), (std::vector<TSeen>{{1.05, 20, 1}}));
    s.AddPoint(3, 30);
    s.AddPoint(1.1, 40);  // out of order, within the tolerance of the first point
    s.AddPoint(2, 50);    // out of order, inserted
    // The point at 2 gets id 3 though it was the fourth added, since the replacement at 1.1 took
    // no new id.
    EXPECT_EQ(Points(s), (std::vector<TSeen>{{1.1, 40, 1}, {2, 50, 3}, {3, 30, 2}}));
  }
}

TEST(AddPoints, AtOnceTheSameSeriesAsPointByPoint) {
  // Orders that a stream may hold, X with repeats, with and without duplicates and a zero that
  // follows the data: the list, the ids, the bounds and the zero of AddPoint's, to the bit.
  std::mt19937 random(2024);
  // Halves from 0 to 20 give many equal X in the runs divisible by three; the other runs take
  // normal values, where ties are rare.
  std::uniform_int_distribution<int> few(0, 40);
  std::normal_distribution<double> value(0, 10);
  for (int run = 0; run < 60; ++run) {
    // Run 0 is empty, so a bulk add of nothing is checked against no adds at all.
    const int n = run == 0 ? 0 : 1 + int(random() % 300);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) {
      const double x = run % 3 == 0 ? few(random) * 0.5 : value(random);
      // Some runs hold zeros of both signs, which compare equal.
      const bool zero = run % 5 == 0 && i % 7 == 0;
      // At multiples of 14 the zero is negative, so both signs occur within one run.
      points.emplace_back(zero ? (i % 14 == 0 ? -0.0 : 0.0) : x, value(random));
    }
    switch (run % 4) {
      case 0:  // ascending
        std::stable_sort(points.begin(), points.end());
        break;
      case 1:  // descending
        std::stable_sort(points.begin(), points.end(), std::greater<>());
        break;
      case 2:  // the largest first, every other one then just before it
        std::stable_sort(points.begin(), points.end());
        if (n > 1) std::rotate(points.begin(), points.end() - 1, points.end());
        break;
      default:  // shuffled
        break;
    }
    for (const bool duplicates : {false, true}) {
      for (const bool autoZero : {false, true}) {
        SCOPED_TRACE(std::to_string(run) + (duplicates ? " duplicates" : "") +
                     (autoZero ? " auto zero" : ""));
        TDataSeries one, all;
        for (TDataSeries* s : {&one, &all}) {
          s->SetDuplicatesAllowed(duplicates);
          s->SetAutoZero(autoZero);
          // Both series get the same point limit, so any effect it has applies equally to each.
          s->SetMaxPoints(0);
        }
        for (const auto& [x, y] : points) one.AddPoint(x, y);
        all.AddPoints(points);
        ASSERT_EQ(Points(all), Points(one));
        EXPECT_EQ(all.Count(), one.Count());
        EXPECT_EQ(all.IdCounter(), one.IdCounter());
        // LastPoint is dereferenced here, so this block runs only for series with points.
        if (one.Count() > 0) {
          EXPECT_EQ(all.LastPoint()->X, one.LastPoint()->X);
          EXPECT_EQ(all.XMin(), one.XMin());
          EXPECT_EQ(all.XMax(), one.XMax());
          EXPECT_EQ(all.YMin(), one.YMin());
          EXPECT_EQ(all.YMax(), one.YMax());
          EXPECT_EQ(all.ZeroValue(), one.ZeroValue());
          EXPECT_EQ(all.BoundsDirty(), one.BoundsDirty());
        }
      }
    }
  }
}

TEST(AddPoint, BoundsWidenAndFollowTheZero) {
  TDataSeries s;
  s.AddPoint(5, 2);
  EXPECT_FALSE(s.BoundsDirty());
  s.AddPoint(1, 9);
  s.AddPoint(7, -3);
  EXPECT_EQ(s.XMin(), 1);
  EXPECT_EQ(s.XMax(), 7);
  EXPECT_EQ(s.YMin(), -3);
  EXPECT_EQ(s.YMax(), 9);
  s.AddPoint(1, 0);  // replaces the point that made YMax: the bound stays
  EXPECT_EQ(s.YMax(), 9);
  // Only RecalcBounds rescans: it finds the Y values 2, 0 and -3 left, so YMax drops to 2.
  s.RecalcBounds();
  EXPECT_EQ(s.YMax(), 2);

  TDataSeries zeroed;
  zeroed.SetAutoZero(true);
  // With AutoZero on, ZeroValue follows the least Y added so far, 3 here, and the bounds turn
  // dirty. After RecalcBounds the Y bounds come out as 0 to 5, matching 5, 3 and 8 taken less 3.
  for (double y : {5.0, 3.0, 8.0}) zeroed.AddPoint(zeroed.Count(), y);
  EXPECT_EQ(zeroed.ZeroValue(), 3);
  EXPECT_TRUE(zeroed.BoundsDirty());
  zeroed.RecalcBounds();
  EXPECT_EQ(zeroed.YMin(), 0);
  EXPECT_EQ(zeroed.YMax(), 5);
  EXPECT_FALSE(zeroed.BoundsDirty());
}

TEST(AddPoint, ClearRenumbersAndTooManyPointsKeepsEveryPoint) {
  TDataSeries s;
  s.AddPoint(1, 1);
  s.AddPoint(2, 2);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.FirstPoint(), nullptr);
  EXPECT_TRUE(s.BoundsDirty());
  s.RecalcBounds();  // nothing to scan: changes nothing
  EXPECT_TRUE(s.BoundsDirty());
  // After Clear the ids restart at 1, and the first point sets all four bounds by itself and
  // clears the dirty flag.
  s.AddPoint(4, -2);
  EXPECT_EQ(s.FirstPoint()->Id, 1);
  EXPECT_EQ(s.XMin(), 4);
  EXPECT_EQ(s.XMax(), 4);
  EXPECT_EQ(s.YMin(), -2);
  EXPECT_EQ(s.YMax(), -2);
  EXPECT_FALSE(s.BoundsDirty());

  TDataSeries limited;
  limited.SetMaxPoints(3);
  int fired = 0;
  limited.OnTooManyPoints = [&](TDataSeries* sender) {
    EXPECT_EQ(sender, &limited);
    ++fired;
  };
  // With a limit of 3, adds four, five and six each fire OnTooManyPoints once, yet every point is
  // kept, so Count reaches 6.
  for (int i = 0; i < 6; ++i) limited.AddPoint(i, i);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(limited.Count(), 6);
}

TEST(DataSeries, RemovingDuplicatesKeepsTheFirstOfEachX) {
  TKinds kinds;  // outlives the series, which tells it of its destruction
  TDataSeries s;
  s.SetDuplicatesAllowed(true);
  s.AddPoint(1, 10);
  s.AddPoint(1, 11);
  s.AddPoint(2, 20);
  s.AddPoint(2, 21);
  kinds.Listen(s);
  s.SetDuplicatesAllowed(false);
  // For each run of equal X the first point stays with its id, so ids 2 and 4 are dropped, and a
  // single ckPoints notice is sent.
  EXPECT_EQ(Points(s), (std::vector<TSeen>{{1, 10, 1}, {2, 20, 3}}));
  EXPECT_EQ(s.Count(), 2);
  EXPECT_TRUE(s.BoundsDirty());
  EXPECT_EQ(kinds.Seen, std::vector<int>{ckPoints});
  s.AddPoint(3, 30);  // the tail moved back: appending still works
  EXPECT_EQ(s.LastPoint()->X, 3);
  EXPECT_EQ(Points(s).size(), 3u);
}

TEST(DataSeries, NotificationsAndListeners) {
  auto s = std::make_unique<TDataSeries>();
  TKinds first, second;
  first.Listen(*s);
  second.Listen(*s);
  // Registering the same owner again replaces its handler instead of adding one.
  s->RegisterListener(&second,
                      [&](TDataSeries*, std::uint8_t kind) { second.Seen.push_back(100 + kind); });

  s->SetZeroValue(0);  // unchanged and AutoZero off: nothing
  s->AddPoint(1, 1);
  s->SetAutoZero(true);
  s->SetZeroValue(s->ZeroValue());  // AutoZero on: switched off, with notice
  EXPECT_FALSE(s->AutoZero());
  s->SetRegressionType(1);
  s->SetRegressionType(1);  // unchanged: nothing
  s->SetRegressionControlValue1(50);
  s->SetRegressionControlValue2(0.1);
  s->Clear();
  s.reset();
  // Kinds in order: 1 from AddPoint; 2 twice, from SetAutoZero and from SetZeroValue switching it
  // off; 4 three times, for the regression type and both control values; 1 from Clear; 0 on
  // destruction. The second listener sees each plus 100, so only its replacing handler ran.
  EXPECT_EQ(first.Seen, (std::vector<int>{1, 2, 2, 4, 4, 4, 1, 0}));
  EXPECT_EQ(second.Seen, (std::vector<int>{101, 102, 102, 104, 104, 104, 101, 100}));
}

TEST(DataSeries, DefaultsAndNegativeTolerance) {
  TDataSeries s;
  EXPECT_EQ(s.MaxPoints(), 30000);
  EXPECT_EQ(s.SeriesName(), QStringLiteral("UnNamed Series"));
  EXPECT_EQ(s.RegressionControlValue1(), 100);
  EXPECT_EQ(s.RegressionControlValue2(), 0.05);
  EXPECT_EQ(s.TextSeparators, QStringLiteral("\t"));
  EXPECT_EQ(s.TextMarkers, QStringLiteral("'\""));
  EXPECT_EQ(s.XDataColumn, QStringLiteral("(col 0)"));
  EXPECT_EQ(s.YDataColumn, QStringLiteral("(col 1)"));
  EXPECT_EQ(s.ColumnWidth, 10);
  // A negative tolerance is stored as 0, so 1, 1.25 and 0.5 all stay distinct points.
  s.SetNumericalTolerance(-0.5);
  EXPECT_EQ(s.NumericalTolerance(), 0);
  s.AddPoint(1, 1);
  s.AddPoint(1.25, 2);
  s.AddPoint(0.5, 3);
  EXPECT_EQ(s.Count(), 3);
}

}  // namespace
}  // namespace halvora

namespace halvora {
namespace {

// The arrays follow the list through every change, read between the changes (so that appends
// extend them in place and other changes rebuild them).
TEST(DataSeries, ArraysFollowTheList) {
  TDataSeries s;
  // With tolerance 0.5, adding 2.2 replaces the point at 2 and 1.4 replaces the one at 1. Adding 0
  // is an insert at the front, and 3 is an append, so replacing, inserting and appending each
  // occur before duplicates are allowed.
  s.SetNumericalTolerance(0.5);
  const std::vector<std::function<void()>> changes = {[&] { s.AddPoint(1, 10); },
                                                      [&] { s.AddPoint(2, 20); },
                                                      [&] { s.AddPoint(2.2, 22); },
                                                      [&] { s.AddPoint(0, 5); },
                                                      [&] { s.AddPoint(3, 30); },
                                                      [&] { s.AddPoint(1.4, 14); },
                                                      [&] { s.SetDuplicatesAllowed(true); },
                                                      [&] { s.AddPoint(3.2, 32); },
                                                      [&] { s.AddPoint(2.9, 29); },
                                                      [&] { s.RemoveDuplicates(); },
                                                      [&] { s.AddPoint(std::nan(""), 1); },
                                                      [&] { s.Clear(); },
                                                      [&] { s.AddPoint(4, 40); }};
  for (std::size_t k = 0; k < changes.size(); ++k) {
    changes[k]();
    const TPointArrays& a = s.Arrays();
    std::vector<double> xs, ys;
    bool ascending = true;
    for (const TDataPoint* p = s.FirstPoint(); p; p = p->Next) {
      // Written as !(x >= last) so that a NaN X, which compares false both ways, counts as out of
      // order.
      if (!xs.empty() && !(p->X >= xs.back())) ascending = false;
      xs.push_back(p->X);
      ys.push_back(p->Y);
    }
    ASSERT_EQ(a.X.size(), xs.size()) << "after change " << k;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // NaN never equals itself, so positions holding NaN match when both are NaN.
      EXPECT_TRUE(a.X[i] == xs[i] || (std::isnan(a.X[i]) && std::isnan(xs[i]))) << k;
      EXPECT_EQ(a.Y[i], ys[i]) << k;
    }
    EXPECT_EQ(a.XAscending, ascending) << "after change " << k;
  }
}

}  // namespace
}  // namespace halvora
