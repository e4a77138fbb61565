// Chain templates: a prepared chain shape built one pair at a time on a flat stretch of the
// field. The computer hands itself the pairs the shape needs by rewriting its own pair queue
// one slot ahead, and marks the cells it has filled so the chain search can see them.
#include <cstring>

#include "com.h"
#include "com_internal.h"
#include "platform/crt.h"

namespace {

// Shapes: width, height, then (pivot, child) symbols a step and one more for the hand-over.
// Steps: (column offset from the spot, orientation) a step, then the end mark.
constexpr int32_t kShape0[] = {3, 5, 1, 2, 1, 3, 2, 1, 3, 1, 3, 3};
constexpr int32_t kSteps0[] = {1, 3, 1, 1, 0, 0, 1, 0, kTemplateEndMark};
constexpr int32_t kShape1[] = {3, 5, 1, 2, 3, 3, 2, 1, 4, 2, 1, 1, 3, 2};
constexpr int32_t kSteps1[] = {0, 0, 1, 1, 1, 0, 1, 1, 0, 0, kTemplateEndMark};
constexpr int32_t kShape2[] = {3, 6, 1, 2, 1, 1, 2, 3, 4, 5, 2, 1, 2, 3};
constexpr int32_t kSteps2[] = {1, 0, 0, 0, 1, 1, 2, 2, 1, 0, kTemplateEndMark};
constexpr int32_t kShape3[] = {3, 6, 1, 2, 3, 2, 3, 3, 1, 4, 1, 1, 4, 2, 4, 3};
constexpr int32_t kSteps3[] = {0, 1, 1, 1, 2, 0, 0, 0, 1, 0, 0, 0, kTemplateEndMark};
constexpr int32_t kShape4[] = {3, 5, 1, 2, 1, 1, 2, 2, 4, 3, 1, 2};
constexpr int32_t kSteps4[] = {2, 0, 0, 1, 1, 0, 0, 2, kTemplateEndMark};
constexpr int32_t kShape5[] = {3, 5, 1, 2, 2, 2, 1, 3, 1, 4, 5, 1, 3, 2};
constexpr int32_t kSteps5[] = {0, 1, 2, 0, 1, 2, 0, 0, 0, 1, kTemplateEndMark};
constexpr int32_t kShape7[] = {3, 5, 1, 2, 2, 1, 1, 2, 3, 3, 1, 2};
constexpr int32_t kSteps7[] = {2, 3, 0, 1, 1, 3, 2, 0, kTemplateEndMark};
constexpr int32_t kShape8[] = {2, 6, 1, 2, 2, 2, 1, 1, 2, 1};
constexpr int32_t kSteps8[] = {0, 1, 0, 1, 0, 0, kTemplateEndMark};
constexpr int32_t kShape9[] = {2, 6, 1, 2, 4, 1, 1, 4, 1, 3, 4, 4};
constexpr int32_t kSteps9[] = {1, 0, 1, 3, 0, 0, 0, 0, kTemplateEndMark};
constexpr int32_t kShape10[] = {2, 6, 1, 2, 3, 1, 3, 3, 1, 1, 1, 2};
constexpr int32_t kSteps10[] = {0, 1, 1, 3, 1, 0, 0, 1, kTemplateEndMark};
constexpr int32_t kShape11[] = {2, 6, 1, 2, 1, 1, 2, 2, 3, 1, 4, 2};
constexpr int32_t kSteps11[] = {1, 0, 0, 0, 0, 1, 1, 2, kTemplateEndMark};
constexpr int32_t kShape16[] = {2, 7, 1, 2, 2, 1, 1, 1, 2, 3, 3, 2, 3, 3};
constexpr int32_t kSteps16[] = {0, 0, 0, 1, 0, 1, 1, 0, 1, 0, kTemplateEndMark};
constexpr int32_t kShape17[] = {2, 11, 1, 2, 2, 1, 1, 1, 2, 3, 3, 2, 3, 4, 4, 5, 4, 3, 5, 4, 5, 5};
constexpr int32_t kSteps17[] = {0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, kTemplateEndMark};

bool IsEndMark(int32_t v) { return v == kTemplateEndMark || v == 255; }

int32_t Width(int32_t t) { return g_chain_templates[t].shape[0]; }
int32_t Height(int32_t t) { return g_chain_templates[t].shape[1]; }

// The chosen entry; a stored index outside the table is taken as entry 0.
int32_t Chosen(const PlayerRecord* p) {
  const int32_t t = p->com_template;
  return t >= 0 && t < kChainTemplates ? t : 0;
}

void Choose(PlayerRecord* p, int32_t t) {
  p->com_template = t;
  p->com_template_shape = t;
  p->com_template_steps = t;
}

int32_t RandomEntry(int32_t count) { return plat::CrtRand() % count; }

void EndTemplate(PlayerRecord* p, ComProfile* profile) {
  ComTemplateReset(p);
  p->com_template_row = 0;
  p->com_template_column = 0;
  profile->plan = PLAN_CHAIN_SEARCH;
}

void BindColours(PlayerRecord* p, int32_t a, int32_t b) {
  int32_t* m = p->com_colour_map;
  for (int32_t k = 0; k < 5; ++k) m[k] = k + 1;
  for (int32_t k = 0; k < 5; ++k) {
    const int32_t j = plat::CrtRand() % 5;
    const int32_t t = m[k];
    m[k] = m[j];
    m[j] = t;
  }
  for (int32_t k = 1; k < 5; ++k)
    if (m[k] == a) {
      m[k] = m[0];
      m[0] = a;
      break;
    }
  for (int32_t k = 2; k < 5; ++k)
    if (m[k] == b) {
      m[k] = m[1];
      m[1] = b;
      break;
    }
}

int32_t Colour(const PlayerRecord* p, int32_t symbol) {
  return symbol >= 1 && symbol <= 5 ? p->com_colour_map[symbol - 1] : COLOUR_NONE;
}

int32_t AreaCount(const PlayerRecord* p, int32_t t) {
  int32_t n = 0;
  const int32_t top = p->com_template_row - (Height(t) - 2);
  for (int32_t y = top; y <= p->com_template_row; ++y)
    for (int32_t x = p->com_template_column; x < p->com_template_column + Width(t); ++x)
      if (com::InField(x, y) && p->colour_grid[y][x] != 0) ++n;
  return n;
}

void Reserve(PlayerRecord* p, int32_t column, int32_t row) {
  if (com::InField(column, row)) p->com_reserved[row][column] = 1;
}

}  // namespace

const ChainTemplate g_chain_templates[kChainTemplates] = {
    {kShape0, kSteps0},   {kShape1, kSteps1},   {kShape2, kSteps2},   {kShape3, kSteps3}, {kShape4, kSteps4},
    {kShape5, kSteps5},   {kShape5, kSteps5},   {kShape7, kSteps7},   {kShape8, kSteps8}, {kShape9, kSteps9},
    {kShape10, kSteps10}, {kShape11, kSteps11}, {kShape0, kSteps0},   {kShape1, kSteps1}, {kShape2, kSteps2},
    {kShape3, kSteps3},   {kShape16, kSteps16}, {kShape17, kSteps17},
};

int32_t ComTemplateStepCount(int32_t index) {
  if (index < 0 || index >= kChainTemplates) return 0;
  int32_t n = 0;
  while (!IsEndMark(g_chain_templates[index].steps[2 * n])) ++n;
  return n;
}

int32_t ComTemplateReset(PlayerRecord* p) {
  p->com_template_active = 0;
  p->com_template_step = 0;
  std::memset(p->com_reserved, 0, sizeof p->com_reserved);
  return 1;
}

int32_t ComTemplateFindSpot(PlayerRecord* p) {
  const int32_t t = Chosen(p);
  const int32_t w = Width(t), h = Height(t);
  const auto landing = [&](int32_t k) { return FieldLandingRow(p->colour_grid, k, h); };
  // The spot's left column stops short of the right wall: 0..3 for width 2, 0..2 for width 3.
  int32_t k = 0;
  while (k < kFieldColumns - w) {
    const int32_t l = landing(k);
    if (l <= 0 || landing(k + 1) != l) {
      ++k;
      continue;
    }
    if (w == 2 || landing(k + 2) == l) {
      p->com_template_column = k;
      p->com_template_row = l;
      return 1;
    }
    k += 3;
  }
  return 0;
}

int32_t ComPlanTemplate(PlayerRecord* p, ComProfile* profile) {
  const ColourPair pair = com::UpcomingPair(p);
  const int32_t a = pair.pivot, b = pair.child;
  const PlayerRecord* o = p->opponent;
  if (p->garbage_pending >= 12 || (o != nullptr && o->chain >= 3)) {
    ComTemplateReset(p);
    profile->plan = PLAN_WEIGHTS;
    return 1;
  }

  if (p->com_template_active == 0) {
    // A stored count outside 1..18 would divide by zero or reach past the table.
    const int32_t count = profile->template_count > kChainTemplates ? kChainTemplates : profile->template_count;
    if (a == b || count < 1) {
      profile->plan = PLAN_CHAIN_SEARCH;
      return 1;
    }
    if (plat::CrtRand() % 7 != 0) {
      Choose(p, RandomEntry(count));
    } else {
      Choose(p, 17 - (plat::CrtRand() % 10) / 8);
    }
    if (ComTemplateFindSpot(p) == 0) {
      Choose(p, RandomEntry(count));
      if (ComTemplateFindSpot(p) == 0) {
        p->com_template = 0;
        profile->plan = PLAN_CHAIN_SEARCH;
        return 1;
      }
    }
    ComTemplateReset(p);
    p->com_template_active = 1;
    BindColours(p, a, b);
  }

  const int32_t t = Chosen(p);
  const int32_t s = p->com_template_step;
  if (s < 0 || s >= ComTemplateStepCount(t)) {
    EndTemplate(p, profile);  // the last pair handed over is placed by the chain search
    return 1;
  }
  const int32_t* shape = g_chain_templates[t].shape;
  const int32_t* step = &g_chain_templates[t].steps[2 * s];

  // The pair after the upcoming one becomes the template's next pair.
  ColourPair& next = p->pair_queue[(p->pair_pos + 1 + kPairQueueLength) % kPairQueueLength];
  next.pivot = Colour(p, shape[2 + 2 * (s + 1)]);
  next.child = Colour(p, shape[2 + 2 * (s + 1) + 1]);

  // Anything else in the area (garbage, a stray pair) spoils the shape.
  if (AreaCount(p, t) != 2 * s) {
    EndTemplate(p, profile);
    return 1;
  }

  const int32_t column = p->com_template_column + step[0];
  const int32_t orient = OrientationOf(step[1]);
  const ComPlacementRows pr = ComPlacementRowsFor(p, column, orient);
  p->com_target_column = column;
  p->com_target_orientation = orient;
  p->com_target_row = pr.pivot_row;
  p->com_target_row2 = pr.child_row;
  ++p->com_template_step;
  Reserve(p, column, pr.pivot_row);
  Reserve(p, pr.child_column, pr.child_row);
  return 1;
}
