// Moving, soft-dropping and rotating the piece in play against the resting blobs.
#include "engine_internal.h"
#include "sound_queue.h"

using engine::KindOf;
using engine::LiveBlob;

namespace {

// The row holding a blob's lower half.
int32_t LowerRow(int32_t half_row) { return half_row / 2 + half_row % 2; }

bool Controllable(int32_t kind) { return kind == BLOB_FALLING || kind == BLOB_LANDED; }

// The drill and digger need only their pivot. A pair needs both blobs in two different slots, so
// once one half has locked, the other can no longer be steered.
bool PieceUnderControl(PlayerRecord* p) {
  if (!Controllable(KindOf(p, p->pivot_slot))) return false;
  if (p->piece_kind == PIECE_DRILL || p->piece_kind == PIECE_DIGGER) return true;
  return Controllable(KindOf(p, p->child_slot)) && p->child_slot != p->pivot_slot;
}

bool IsHorizontal(int32_t orientation) { return orientation == ORIENT_RIGHT || orientation == ORIENT_LEFT; }

struct Place {
  int32_t column;
  int32_t row;
};

// The target is the cell the child turns into. The opposite cell, on the pivot's other side, is
// where the pivot goes if the target is taken.
struct RotateCase {
  int32_t after;
  // Target and opposite cells relative to (x, r).
  int32_t target_dx, target_dr;
  int32_t opposite_dx, opposite_dr;
};

// Indexed [command 3 or 4][orientation now].
// clang-format off
constexpr RotateCase kRotate[2][4] = {
    {
        {ORIENT_LEFT, -1, 0, +1, 0},   // 3: up -> left
        {ORIENT_UP, 0, -1, 0, +1},     // 3: right -> up
        {ORIENT_RIGHT, +1, 0, -1, 0},  // 3: down -> right
        {ORIENT_DOWN, 0, +1, 0, -1},   // 3: left -> down
    },
    {
        {ORIENT_RIGHT, +1, 0, -1, 0},  // 4: up -> right
        {ORIENT_DOWN, 0, +1, 0, -1},   // 4: right -> down
        {ORIENT_LEFT, -1, 0, +1, 0},   // 4: down -> left
        {ORIENT_UP, 0, -1, 0, +1},     // 4: left -> up
    },
};
// clang-format on

// Where child and pivot go for a rotate word (3, 4 or a kick form 6, 7), pivot at (x, y).
void RotatedPlaces(int32_t command, int32_t orientation, int32_t x, int32_t y, Place* child, Place* pivot) {
  // 1 when the pivot sits halfway between two cells. The upright kicks add it to land on whole
  // cells: pivots at half-rows 9 and 10 both give the child 10, with the pivot at 12 for up or 8
  // for down.
  const int32_t par = y % 2;
  *pivot = {x, y};
  const bool ccw = command == CMD_ROTATE_CCW || command == CMD_ROTATE_CCW_KICK;
  const int32_t after = kRotate[ccw ? 0 : 1][orientation].after;
  // In a plain turn the pivot stays put and only the child moves around it, one column sideways or
  // two half-rows up or down.
  if (command == CMD_ROTATE_CCW || command == CMD_ROTATE_CW) {
    switch (after) {
      case ORIENT_LEFT: *child = {x - 1, y}; break;
      case ORIENT_RIGHT: *child = {x + 1, y}; break;
      case ORIENT_UP: *child = {x, y - 2}; break;
      default: *child = {x, y + 2}; break;
    }
    return;
  }
  // A kick: the child takes the pivot's place, the pivot steps into the opposite cell.
  switch (after) {
    case ORIENT_LEFT:
      *child = {x, y};
      *pivot = {x + 1, y};
      break;
    case ORIENT_RIGHT:
      *child = {x, y};
      *pivot = {x - 1, y};
      break;
    case ORIENT_UP:
      *child = {x, y + par};
      *pivot = {x, y + par + 2};
      break;
    default:
      *child = {x, y + par};
      *pivot = {x, y - 2 + par};
      break;
  }
}

bool PlaceInGrid(const Place& q) {
  return q.column >= 0 && q.column < kFieldColumns && q.row >= 0 && q.row <= kFloorHalfRow;
}

// A rotation is open when its cell is free and both blobs stay inside the grid: a plain turn
// to "up" from half-row 1 would otherwise put the child at half-row -1.
bool RotationOpen(PlayerRecord* p, int32_t command, int32_t cell_x, int32_t cell_r) {
  // The cell is tested against the colour grid, while the half-row positions are tested only for
  // the grid's bounds.
  if (!FieldCellIsFree(p, cell_x, cell_r)) return false;
  const BlobSprite& pv = p->blobs[p->pivot_slot];
  Place child, pivot;
  RotatedPlaces(command, p->orientation, pv.column, pv.row, &child, &pivot);
  return PlaceInGrid(child) && PlaceInGrid(pivot);
}

}  // namespace

// A cell outside the field counts as not free, so callers need no wall or floor test of their own.
int32_t FieldCellIsFree(PlayerRecord* p, int32_t column, int32_t row) {
  return engine::CellInField(column, row) && p->colour_grid[row][column] == 0 ? 1 : 0;
}

// Only answers for p->command and changes nothing. A digger stands in as its own child and is
// treated as upright, so the code below needs few special cases.
int32_t PairCanMove(PlayerRecord* p) {
  const BlobSprite* pv = LiveBlob(p, p->pivot_slot);
  if (!pv) return 0;
  const bool digger = p->piece_kind == PIECE_DIGGER;
  const BlobSprite* ch = digger ? pv : LiveBlob(p, p->child_slot);
  if (!ch) return 0;
  const int32_t x = pv->column, y = pv->row, cx = ch->column, cy = ch->row;
  const int32_t orient = digger ? ORIENT_UP : p->orientation;
  switch (p->command) {
    case CMD_LEFT:
    case CMD_RIGHT: {
      const bool left = p->command == CMD_LEFT;
      const int32_t outer = left ? ORIENT_LEFT : ORIENT_RIGHT;
      const int32_t step = left ? -1 : 1;
      // Takes the column beyond the outermost blob. With the pivot in column 3 and the child to
      // its left in 2, a move left tests column 1 and a move right tests column 4.
      const int32_t target = (orient == outer ? cx : x) + step;
      // Both blobs share a half-row here, so one cell decides. An upright pair needs the target
      // column free beside each blob.
      if (IsHorizontal(orient)) return FieldCellIsFree(p, target, LowerRow(cy));
      if (!FieldCellIsFree(p, target, LowerRow(y))) return 0;
      return digger ? 1 : FieldCellIsFree(p, target, LowerRow(cy));
    }
    case CMD_DOWN:
      // A landed piece has nowhere to drop; the press is accepted because PairMoveOrDrop uses it
      // to shorten the wait.
      if (p->state == PSTATE_LANDED) return 1;
      // Only the lower blob of an upright pair needs room below. At half-rows 10 and 11 the cell
      // tested is row 6.
      if (orient == ORIENT_UP) return FieldCellIsFree(p, x, y / 2 + 1);
      if (orient == ORIENT_DOWN) return FieldCellIsFree(p, cx, cy / 2 + 1);
      return FieldCellIsFree(p, x, y / 2 + 1) && FieldCellIsFree(p, cx, cy / 2 + 1) ? 1 : 0;
    default: return 0;
  }
}

int32_t PairMoveOrDrop(PlayerRecord* p) {
  if (!PieceUnderControl(p)) return 0;
  if (p->split_fall == 1 || p->controls_on == 0) {
    // The command is dropped, not kept, so a press made while control is off does not act later.
    p->command = CMD_NONE;
    return 0;
  }
  const bool digger = p->piece_kind == PIECE_DIGGER;
  BlobSprite& pv = p->blobs[p->pivot_slot];
  BlobSprite* ch = digger ? nullptr : &p->blobs[p->child_slot];
  // The entries come out before the columns change and go back in below even when the move is
  // refused. Returning between the two steps would leave the piece out of the handle grid.
  engine::HandleRemove(p, p->pivot_slot);
  if (ch) engine::HandleRemove(p, p->child_slot);
  if (PairCanMove(p)) {
    switch (p->command) {
      case CMD_LEFT:
      case CMD_RIGHT: {
        const int32_t step = p->command == CMD_LEFT ? -1 : 1;
        pv.column += step;
        if (ch) ch->column += step;
        SoundQueuePlayer(p, SFX_MOVE);
        break;
      }
      case CMD_DOWN:
        if (p->state == PSTATE_LANDED) {
          p->wait_frames += 15;  // the lock comes sooner
          p->controls_on = 0;
        } else {
          // Sets the faster fall and adds one point for each accepted down command; the blobs
          // themselves are moved by the falling state.
          p->fall_speed_step = 9;
          engine::AddPoints(&p->score, 1);
        }
        break;
      default: break;
    }
  }
  engine::HandleEnter(p, p->pivot_slot);
  if (ch) engine::HandleEnter(p, p->child_slot);
  p->command = CMD_NONE;
  return 1;
}

// Tries the plain turn first and then the kick. On a kick it changes rotate_command to the kick
// form, which tells PairRotate where to put the blobs.
int32_t PairCanRotate(PlayerRecord* p) {
  const int32_t cmd = p->rotate_command;
  if (cmd != CMD_ROTATE_CCW && cmd != CMD_ROTATE_CW) return 0;
  const BlobSprite* pv = LiveBlob(p, p->pivot_slot);
  // The orientation is checked before it is used as an index into kRotate.
  if (!pv || p->orientation < ORIENT_UP || p->orientation > ORIENT_LEFT) return 0;
  const RotateCase& rc = kRotate[cmd == CMD_ROTATE_CCW ? 0 : 1][p->orientation];
  const int32_t x = pv->column, r = LowerRow(pv->row);
  if (RotationOpen(p, cmd, x + rc.target_dx, r + rc.target_dr)) return 1;
  const int32_t kick = cmd == CMD_ROTATE_CCW ? CMD_ROTATE_CCW_KICK : CMD_ROTATE_CW_KICK;
  // With the child up and the pivot in column 0, a turn to the left would need column -1. If
  // column 1 is free, the child takes column 0 and the pivot moves to 1.
  if (RotationOpen(p, kick, x + rc.opposite_dx, r + rc.opposite_dr)) {
    p->rotate_command = kick;
    return 1;
  }
  return 0;
}

int32_t PairRotate(PlayerRecord* p) {
  // Only a real pair turns: the drill's partner and a digger's leftover child slot must not.
  if (p->piece_kind != PIECE_PAIR || !PieceUnderControl(p)) return 0;
  if (p->split_fall == 1 || p->controls_on == 0) {
    p->rotate_command = CMD_NO_ROTATE;
    return 0;
  }
  BlobSprite& pv = p->blobs[p->pivot_slot];
  BlobSprite& ch = p->blobs[p->child_slot];
  engine::HandleRemove(p, p->pivot_slot);
  engine::HandleRemove(p, p->child_slot);
  if (PairCanRotate(p)) {
    SoundQueuePlayer(p, SFX_ROTATE);
    // Must be read after PairCanRotate, which may have replaced the word with its kick form.
    const int32_t cmd = p->rotate_command;
    const bool ccw = cmd == CMD_ROTATE_CCW || cmd == CMD_ROTATE_CCW_KICK;
    Place child, pivot;
    // Needs the old orientation, so it comes before the line that stores the new one. Both places
    // are worked out before either blob changes.
    RotatedPlaces(cmd, p->orientation, pv.column, pv.row, &child, &pivot);
    p->orientation = kRotate[ccw ? 0 : 1][p->orientation].after;
    pv.column = pivot.column;
    pv.row = pivot.row;
    ch.column = child.column;
    ch.row = child.row;
  }
  // Done whether or not the pair turned, to restore the entries removed above.
  engine::HandleEnter(p, p->pivot_slot);
  engine::HandleEnter(p, p->child_slot);
  p->rotate_command = CMD_NO_ROTATE;
  return 1;
}
