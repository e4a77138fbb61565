// Chain templates: the table checked by building every shape and firing it, the spot search,
// the colour binding, and a template's life from its start to its hand-over, a disturbance
// or an attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "com_support.h"
#include "platform/crt.h"

namespace {

using test::PlanFixture;

using Grid = int32_t[kFieldRows][kFieldColumns];

int32_t Landing(const Grid& g, int32_t x) {
  for (int32_t y = kFieldRows - 1; y >= 0; --y)
    if (g[y][x] == 0) return y;
  return -1;
}

// Drops a pair (pivot colour a at column x, child b in direction o) the way the placement
// rules put it down. False when it does not fit.
bool Drop(Grid& g, int32_t x, int32_t o, int32_t a, int32_t b) {
  static const int32_t dx[4] = {0, 1, 0, -1};
  const int32_t x2 = x + dx[o];
  if (x < 0 || x > 5 || x2 < 0 || x2 > 5) return false;
  int32_t r1 = Landing(g, x), r2 = Landing(g, x2);
  if (o == 0) r2 = r1 - 1;
  if (o == 2) r1 = r2 - 1;
  if (r1 < 0 || r2 < 0) return false;
  g[r1][x] = a;
  g[r2][x2] = b;
  return true;
}

int32_t Flood(const Grid& g, bool (&seen)[kFieldRows][kFieldColumns], int32_t x, int32_t y, int32_t c,
              std::vector<std::pair<int32_t, int32_t>>* cells) {
  if (x < 0 || x > 5 || y < 0 || y > 12 || seen[y][x] || g[y][x] != c) return 0;
  seen[y][x] = true;
  cells->push_back({x, y});
  return 1 + Flood(g, seen, x - 1, y, c, cells) + Flood(g, seen, x + 1, y, c, cells) +
         Flood(g, seen, x, y - 1, c, cells) + Flood(g, seen, x, y + 1, c, cells);
}

// Clears every group of four or more; returns whether one vanished.
bool ClearGroups(Grid& g) {
  bool seen[kFieldRows][kFieldColumns] = {};
  bool any = false;
  Grid out;
  std::copy(&g[0][0], &g[0][0] + kFieldCells, &out[0][0]);
  for (int32_t y = 0; y < kFieldRows; ++y)
    for (int32_t x = 0; x < kFieldColumns; ++x) {
      if (g[y][x] < 1 || g[y][x] > 5 || seen[y][x]) continue;
      std::vector<std::pair<int32_t, int32_t>> cells;
      if (Flood(g, seen, x, y, g[y][x], &cells) >= 4) {
        any = true;
        for (auto [cx, cy] : cells) out[cy][cx] = 0;
      }
    }
  std::copy(&out[0][0], &out[0][0] + kFieldCells, &g[0][0]);
  return any;
}

void Settle(Grid& g) {
  for (int32_t x = 0; x < kFieldColumns; ++x) {
    int32_t to = kFieldRows - 1;
    for (int32_t y = kFieldRows - 1; y >= 0; --y)
      if (g[y][x] != 0) {
        const int32_t v = g[y][x];
        g[y][x] = 0;
        g[to--][x] = v;
      }
  }
}

int32_t Links(const Grid& start) {
  Grid g;
  std::copy(&start[0][0], &start[0][0] + kFieldCells, &g[0][0]);
  int32_t n = 0;
  while (ClearGroups(g)) {
    ++n;
    Settle(g);
  }
  return n;
}

TEST(ComTemplates, EveryShapeBuildsCleanlyAndFires) {
  // The longest chain the extra pair can set off from the finished shape.
  const int32_t links[kChainTemplates] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 3, 5};
  for (int32_t t = 0; t < kChainTemplates; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    const int32_t* shape = g_chain_templates[t].shape;
    const int32_t* steps = g_chain_templates[t].steps;
    const int32_t w = shape[0], h = shape[1], n = ComTemplateStepCount(t);
    ASSERT_TRUE(w == 2 || w == 3);
    ASSERT_EQ(steps[2 * n], kTemplateEndMark);
    EXPECT_EQ(shape[2], 1);  // the pair that starts it is (1, 2)
    EXPECT_EQ(shape[3], 2);
    Grid g = {};
    for (int32_t s = 0; s < n; ++s) {
      ASSERT_TRUE(Drop(g, steps[2 * s], steps[2 * s + 1], shape[2 + 2 * s], shape[3 + 2 * s])) << "step " << s;
      Grid probe;
      std::copy(&g[0][0], &g[0][0] + kFieldCells, &probe[0][0]);
      EXPECT_FALSE(ClearGroups(probe)) << "a group vanishes at step " << s;
    }
    int32_t count = 0;
    for (int32_t y = 0; y < kFieldRows; ++y)
      for (int32_t x = 0; x < kFieldColumns; ++x) {
        if (g[y][x] == 0) continue;
        ++count;
        EXPECT_TRUE(x < w && y > kFieldRows - 1 - (h - 1)) << "blob outside the area at " << x << "," << y;
      }
    EXPECT_EQ(count, 2 * n);
    int32_t best = 0;
    for (int32_t x = 0; x < kFieldColumns; ++x)
      for (int32_t o = 0; o < 4; ++o) {
        Grid trial;
        std::copy(&g[0][0], &g[0][0] + kFieldCells, &trial[0][0]);
        if (Drop(trial, x, o, shape[2 + 2 * n], shape[3 + 2 * n])) best = std::max(best, Links(trial));
      }
    EXPECT_EQ(best, links[t]);
  }
  // Entries 12 to 15 repeat 0 to 3, and entry 6 repeats 5.
  for (int32_t t = 12; t <= 15; ++t) {
    EXPECT_EQ(g_chain_templates[t].shape, g_chain_templates[t - 12].shape);
    EXPECT_EQ(g_chain_templates[t].steps, g_chain_templates[t - 12].steps);
  }
  EXPECT_EQ(g_chain_templates[6].shape, g_chain_templates[5].shape);
}

// A field of garbage columns of the given heights.
std::vector<std::string> Heights(const std::vector<int32_t>& h) {
  std::vector<std::string> rows(kFieldRows, std::string(kFieldColumns, '.'));
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t k = 0; k < h[x]; ++k) rows[kFieldRows - 1 - k][x] = 'X';
  return rows;
}

TEST(ComTemplates, FindSpot) {
  struct Case {
    std::vector<int32_t> heights;
    int32_t entry;        // 8: 2 x 6, 0: 3 x 5, 17: 2 x 11
    int32_t column, row;  // -1: no spot
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, 8, 0, 12},
      {{0, 0, 0, 0, 0, 0}, 0, 0, 12},
      {{1, 0, 0, 0, 0, 0}, 8, 1, 12},
      {{1, 0, 0, 0, 0, 0}, 0, 1, 12},
      {{2, 2, 1, 1, 1, 0}, 8, 0, 10},
      // A three-wide spot that fails at its third column skips three columns.
      {{2, 2, 1, 1, 1, 0}, 0, -1, -1},
      // Only columns 4 and 5 level: a spot against the right wall is never taken.
      {{1, 2, 3, 4, 5, 5}, 8, -1, -1},
      {{3, 3, 0, 4, 4, 0}, 8, 0, 9},
      // Too little room above: a column whose landing row lies above the template's height.
      {{2, 2, 0, 0, 0, 0}, 17, 2, 12},
      {{8, 8, 8, 8, 8, 8}, 8, -1, -1},
  };
  for (const Case& c : cases) {
    PlanFixture f(13, Heights(c.heights));
    f.p->com_template = c.entry;
    f.p->com_template_column = f.p->com_template_row = -9;
    const int32_t found = ComTemplateFindSpot(f.p);
    SCOPED_TRACE(::testing::PrintToString(c.heights) + " entry " + std::to_string(c.entry));
    EXPECT_EQ(found, c.column >= 0 ? 1 : 0);
    if (found) {
      EXPECT_EQ(f.p->com_template_column, c.column);
      EXPECT_EQ(f.p->com_template_row, c.row);
    }
  }
}

TEST(ComTemplates, ColourMapHoldsEveryColourOnceWithThePairFirst) {
  PlanFixture f(13);
  for (uint32_t seed = 1; seed <= 150; ++seed)
    for (int32_t a = 1; a <= 5; ++a)
      for (int32_t b = 1; b <= 5; ++b) {
        if (a == b) continue;
        plat::CrtSrand(seed);
        f.Load({}, std::string(1, "RBYGP"[a - 1]) + "RBYGP"[b - 1]);
        ComTemplateReset(f.p);
        f.p->com.plan = PLAN_TEMPLATE;
        f.p->com.plan_delay = 0;
        f.Think();
        ASSERT_EQ(f.p->com_template_active, 1);
        const int32_t* m = f.p->com_colour_map;
        ASSERT_EQ(m[0], a);
        ASSERT_EQ(m[1], b);
        ASSERT_EQ(std::set<int32_t>(m, m + 5), (std::set<int32_t>{1, 2, 3, 4, 5}));
        // Only entries 0 to 7, 16 and 17 are reached with eight templates.
        ASSERT_TRUE(f.p->com_template <= 7 || f.p->com_template >= 16) << f.p->com_template;
      }
}

// The upcoming pair comes down where the plan aims it; the next pair moves up.
void PlaceAndAdvance(PlanFixture& f) {
  const ColourPair pair = f.p->pair_queue[f.p->pair_pos];
  const ComPlacementRows r = ComPlacementRowsFor(f.p, f.p->com_target_column, f.p->com_target_orientation);
  ASSERT_TRUE(r.valid);
  std::vector<std::string> rows = test::FieldRows(*f.p);
  rows[r.pivot_row][f.p->com_target_column] = test::CharFromColour(pair.pivot);
  rows[r.child_row][r.child_column] = test::CharFromColour(pair.child);
  test::LoadField(f.p, rows);
  f.p->pair_pos = (f.p->pair_pos + 1) % kPairQueueLength;
}

TEST(ComTemplates, TemplateBuildsItsShapeAndHandsOverTheLastPair) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    plat::CrtSrand(seed);
    PlanFixture f(13, Heights({0, 0, 0, 0, 0, 0}), "RB");
    f.h.SetQueue(1, "YG YG YG YG YG YG YG YG YG YG YG YG", 1);
    f.Think();
    ASSERT_EQ(f.p->com.plan, PLAN_TEMPLATE);
    ASSERT_EQ(f.p->com_template_active, 1);
    const int32_t t = f.p->com_template;
    const int32_t* shape = g_chain_templates[t].shape;
    const int32_t n = ComTemplateStepCount(t);
    const int32_t column = f.p->com_template_column, row = f.p->com_template_row;
    EXPECT_EQ(row, 12);
    const int32_t* m = f.p->com_colour_map;
    for (int32_t s = 0; s < n; ++s) {
      ASSERT_EQ(f.p->com.plan, PLAN_TEMPLATE) << "step " << s;
      // The pair after the upcoming one is the template's next pair, in the bound colours.
      const ColourPair next = f.p->pair_queue[f.p->pair_pos + 1];
      EXPECT_EQ(next.pivot, m[shape[2 + 2 * (s + 1)] - 1]);
      EXPECT_EQ(next.child, m[shape[3 + 2 * (s + 1)] - 1]);
      // The two cells the step fills are reserved.
      const ComPlacementRows r = ComPlacementRowsFor(f.p, f.p->com_target_column, f.p->com_target_orientation);
      EXPECT_EQ(f.p->com_reserved[r.pivot_row][f.p->com_target_column], 1);
      EXPECT_EQ(f.p->com_reserved[r.child_row][r.child_column], 1);
      EXPECT_EQ(f.p->com_target_row, r.pivot_row);
      EXPECT_EQ(f.p->com_target_row2, r.child_row);
      PlaceAndAdvance(f);
      f.Think();
    }
    // After the last step the extra pair is placed by the search and the template is gone.
    EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
    EXPECT_EQ(f.p->com_template_active, 0);
    int32_t reserved = 0;
    for (const auto& line : f.p->com_reserved)
      for (int32_t v : line) reserved += v;
    EXPECT_EQ(reserved, 0);
    // What stands in the area is the shape, built in the bound colours.
    Grid want = {};
    const int32_t* steps = g_chain_templates[t].steps;
    for (int32_t s = 0; s < n; ++s)
      Drop(want, steps[2 * s], steps[2 * s + 1], m[shape[2 + 2 * s] - 1], m[shape[3 + 2 * s] - 1]);
    for (int32_t y = 0; y < kFieldRows; ++y)
      for (int32_t x = 0; x < kFieldColumns; ++x) {
        const int32_t wx = x - column;
        const int32_t expected = wx >= 0 && wx < kFieldColumns ? want[y][wx] : 0;
        ASSERT_EQ(f.p->colour_grid[y][x], expected) << "template " << t << " at " << x << "," << y;
      }
  }
}

TEST(ComTemplates, PairOfOneColourNeverStartsATemplate) {
  PlanFixture f(13, {}, "GG");
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
  EXPECT_EQ(f.p->com_template_active, 0);
}

TEST(ComTemplates, NoSpotTurnsToTheSearch) {
  PlanFixture f(13, Heights({1, 2, 3, 4, 5, 5}), "RB");
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
  EXPECT_EQ(f.p->com_template_active, 0);
  EXPECT_EQ(f.p->com_template, 0);
}

TEST(ComTemplates, GarbageInTheAreaEndsTheTemplateAtTheNextPair) {
  plat::CrtSrand(3);
  PlanFixture f(13, {}, "RB");
  f.Think();
  ASSERT_EQ(f.p->com_template_active, 1);
  PlaceAndAdvance(f);
  f.Think();
  ASSERT_EQ(f.p->com_template_active, 1);
  PlaceAndAdvance(f);
  // A garbage blob lands on the template's column.
  std::vector<std::string> rows = test::FieldRows(*f.p);
  const int32_t x = f.p->com_template_column;
  rows[FieldLandingRow(f.p->colour_grid, x, 0)][x] = 'X';
  test::LoadField(f.p, rows);
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
  EXPECT_EQ(f.p->com_template_active, 0);
  EXPECT_EQ(f.p->com_template_column, 0);
  EXPECT_EQ(f.p->com_template_row, 0);
  for (const auto& line : f.p->com_reserved)
    for (int32_t v : line) EXPECT_EQ(v, 0);
}

TEST(ComTemplates, AttackTurnsToTheWeights) {
  struct Case {
    int32_t garbage, opponent_chain;
    bool attacked;
  } cases[] = {{12, 0, true}, {11, 2, false}, {0, 3, true}};
  for (const Case& c : cases) {
    plat::CrtSrand(5);
    PlanFixture f(13, {}, "RB");
    f.Think();
    ASSERT_EQ(f.p->com_template_active, 1);
    PlaceAndAdvance(f);
    f.p->garbage_pending = c.garbage;
    f.p->opponent->chain = c.opponent_chain;
    f.p->com_target_column = -1;
    f.Think();
    SCOPED_TRACE(std::to_string(c.garbage) + " garbage, opponent chain " + std::to_string(c.opponent_chain));
    EXPECT_EQ(f.p->com.plan, c.attacked ? PLAN_WEIGHTS : PLAN_TEMPLATE);
    EXPECT_EQ(f.p->com_template_active, c.attacked ? 0 : 1);
    EXPECT_GE(f.p->com_target_column, 0);  // the weights placed the pair in the same step
  }
}

TEST(ComTemplates, ReservedWritesStayInsideTheGrid) {
  // Template 0 at its third step, (0, 0): its column is full, so the step's rows lie above the
  // field. The area (columns 0 to 2, rows 9 to 12) holds four blobs, as two steps would.
  PlanFixture f(13, std::vector<std::string>(13, "X....."), "RB");
  f.p->com.plan = PLAN_TEMPLATE;
  f.p->com_template_active = 1;
  f.p->com_template = f.p->com_template_shape = f.p->com_template_steps = 0;
  f.p->com_template_step = 2;
  f.p->com_template_column = 0;
  f.p->com_template_row = 12;
  for (int32_t k = 0; k < 5; ++k) f.p->com_colour_map[k] = k + 1;
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_TEMPLATE);
  EXPECT_EQ(f.p->com_target_column, 0);
  EXPECT_EQ(f.p->com_target_row, -1);
  EXPECT_EQ(f.p->com_target_row2, -2);
  EXPECT_EQ(f.p->com_template_step, 3);
  // The fields in front of the reserved grid are untouched.
  EXPECT_EQ(f.p->com_template_row, 12);
  EXPECT_EQ(f.p->com_template_column, 0);
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(f.p->com_colour_map[k], k + 1);
  for (const auto& line : f.p->com_reserved)
    for (int32_t v : line) EXPECT_EQ(v, 0);
}

}  // namespace
