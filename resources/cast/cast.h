// The cast of ZAVO95, defined once: the pictures, the texts, the voices and the game's name
// tables all take their members from here.
//
// Members 0 to 15 are the story opponents, one a stage (0-2 the three lessons, 15 the final
// opponent); 16 is the player's character; 17 is the mascot. Their picture numbers follow:
// portrait sheet 1000 + k and talk sheet 1020 + k for opponent k, 1016 the player's versus loss
// picture, 1036 the player's talk sheet, 2062 the mascot.
//
// Plain constexpr data, usable from the game and from the build-time tools alike.
#pragma once
#include <cstdint>
#include <string_view>

namespace zavo::cast {

enum class Species : uint8_t {
  Human,
  Owl,
  Frog,
  Bear,
  Caterpillar,
  Cat,  // a person with cat ears and tail
  Bat,
  Crab,
  Dragon,
  Mascot,
};

enum class Hair : uint8_t { None, Short, Spiky, TwinTails, Long, Bob, Bun, Ponytail, Beard };

enum class Headwear : uint8_t {
  None,
  Mortarboard,
  Cap,
  Hood,
  TallHat,
  ChefHat,
  PirateHat,
  Tiara,
  Crown,
  Headband,
  Bow,
  Sprout,
};

// What the figure carries or wears besides clothes.
enum class Prop : uint8_t { None, Glasses, Skateboard, Parasol, Wand, Ladle, Hook, Snowflake, Staff, Scarf, Tail };

struct Rgb {
  uint8_t r, g, b;
};

struct Member {
  int index;                    // cast row: 0-15 opponents (by stage), 16 player, 17 mascot
  std::string_view name;        // capitals A-Z, space, '.', at most 16: the cast roll
  std::string_view short_name;  // capitals, at most 13: the option screen's stage select
  std::string_view label;       // exactly four capitals: the match screen's stage banner
  std::string_view name_zh;     // Traditional Chinese name, for dialogue and voices
  std::string_view look;        // what the pictures show
  std::string_view manner;      // how they speak and play (dialogue and voice direction)
  Species species;
  Hair hair;
  Headwear headwear;
  Prop prop;
  Rgb skin;  // skin, fur, feathers or shell
  Rgb hair_colour;
  Rgb cloth;        // main clothing colour: the character's theme colour
  Rgb cloth2;       // second clothing colour
  Rgb accent;       // trim, eyes of creatures, props
  Rgb eyes;         // iris colour
  int voice_pitch;  // espeak-ng pitch, 0-99
  int voice_speed;  // espeak-ng words a minute
};

// clang-format off
inline constexpr Member kMembers[18] = {
    {0, "PROFESSOR HOOT", "PROF. HOOT", "HOOT", "胡特教授",
     "a round brown owl teacher in a mortarboard and round glasses, cream belly, holds a pointer",
     "kind and wordy; explains the rules; says 'hoo hoo' when pleased", Species::Owl, Hair::None,
     Headwear::Mortarboard, Prop::Glasses, {150, 100, 60}, {110, 70, 40}, {40, 40, 60}, {240, 220, 180},
     {250, 190, 40}, {250, 190, 40}, 30, 140},
    {1, "TOBY", "TOBY", "TOBY", "托比", "a small bright green frog with a red bow tie and huge eyes, sits low",
     "shy, croaks between words, surprisingly quick", Species::Frog, Hair::None, Headwear::None, Prop::None,
     {90, 200, 70}, {90, 200, 70}, {220, 45, 50}, {240, 250, 200}, {250, 230, 90}, {60, 40, 20}, 70, 170},
    {2, "BOBO", "BOBO", "BOBO", "波波", "a big gentle brown bear in blue overalls with a honey pot badge",
     "slow, warm, sleepy; the last lesson, plays carefully", Species::Bear, Hair::None, Headwear::None,
     Prop::None, {160, 100, 55}, {130, 80, 40}, {60, 110, 210}, {240, 205, 150}, {250, 200, 50}, {50, 30, 20},
     15, 110},
    {3, "RICKY", "RICKY", "RICK", "瑞奇", "a cheeky boy with spiky orange hair, a backwards blue cap and a skateboard",
     "boastful and fast talking; stage 1 rival", Species::Human, Hair::Spiky, Headwear::Cap, Prop::Skateboard,
     {248, 200, 165}, {240, 120, 30}, {40, 110, 230}, {250, 250, 250}, {240, 60, 60}, {60, 110, 40}, 60, 190},
    {4, "INCHY", "INCHY", "INCH", "小尺蠖", "a long lime-green caterpillar lying on its belly, yellow spots, tiny glasses-free smile",
     "polite and slow, counts everything", Species::Caterpillar, Hair::None, Headwear::None, Prop::None,
     {150, 215, 70}, {150, 215, 70}, {250, 210, 40}, {110, 160, 35}, {255, 120, 160}, {30, 40, 20}, 55, 120},
    {5, "LILY", "LILY", "LILY", "莉莉", "a sweet girl with long blonde hair, a pink frilled dress and a lace parasol",
     "polite, dreamy, never stops smiling, sharp player", Species::Human, Hair::Long, Headwear::Bow,
     Prop::Parasol, {252, 210, 180}, {250, 215, 90}, {240, 120, 175}, {255, 235, 245}, {255, 255, 255},
     {60, 130, 220}, 75, 160},
    {6, "FELKA", "FELKA", "FELK", "菲爾卡", "a lively cat girl with orange hair, cat ears and tail, a green tunic and a bell",
     "playful and teasing, purrs, loves a chase", Species::Cat, Hair::Bob, Headwear::None, Prop::Tail,
     {250, 205, 170}, {245, 140, 40}, {50, 170, 90}, {250, 230, 120}, {250, 200, 40}, {40, 170, 90}, 80, 185},
    {7, "FLAP", "FLAP", "FLAP", "拍拍", "a round purple bat with wide wings, big ears, little fangs and a yellow belly",
     "giggly night owl, speaks in squeaks, loves upside-down jokes", Species::Bat, Hair::None,
     Headwear::None, Prop::None, {130, 70, 180}, {130, 70, 180}, {90, 40, 130}, {250, 220, 120},
     {255, 240, 120}, {250, 60, 80}, 90, 200},
    {8, "ZIGZAG", "ZIGZAG", "ZIGZ", "之之", "a tall thin magician in a striped tall hat and a long black-and-white coat, twirly moustache",
     "theatrical, speaks in riddles, likes tricks", Species::Human, Hair::Short, Headwear::TallHat,
     Prop::Wand, {245, 215, 190}, {40, 30, 50}, {50, 45, 70}, {240, 240, 240}, {220, 40, 60}, {90, 50, 150},
     40, 150},
    {9, "KIRI", "KIRI", "KIRI", "霧霧", "a quick ninja girl in a teal outfit with a long red scarf and a dark ponytail",
     "few words, very fast, proud of her speed", Species::Human, Hair::Ponytail, Headwear::Headband, Prop::Scarf,
     {248, 205, 170}, {40, 30, 60}, {30, 140, 150}, {40, 50, 80}, {230, 40, 50}, {90, 50, 40}, 70, 210},
    {10, "CHEF MOMO", "CHEF MOMO", "MOMO", "桃桃", "a round jolly chef with a huge white hat, peach-pink apron and a ladle",
     "loud and happy, talks about food all the time", Species::Human, Hair::Short, Headwear::ChefHat,
     Prop::Ladle, {250, 195, 160}, {120, 70, 40}, {250, 250, 245}, {250, 150, 170}, {200, 200, 210},
     {120, 70, 40}, 35, 150},
    {11, "CAPTAIN GRUFF", "CAPT. GRUFF", "GRUF", "格魯夫船長", "a burly pirate captain with a red beard, tricorne hat, eye patch and a hook",
     "booming and gruff but fair, says 'arr'", Species::Human, Hair::Beard, Headwear::PirateHat, Prop::Hook,
     {240, 185, 150}, {200, 70, 30}, {180, 30, 40}, {40, 40, 60}, {240, 200, 60}, {60, 90, 160}, 10, 130},
    {12, "FROSTINE", "FROSTINE", "FROS", "霜霜公主", "an ice princess with pale blue hair in a bun, a silver tiara and a flowing ice-blue gown",
     "cool and proud, a little lonely, speaks softly", Species::Human, Hair::Bun, Headwear::Tiara,
     Prop::Snowflake, {250, 225, 215}, {170, 220, 245}, {110, 170, 230}, {235, 250, 255}, {210, 230, 255},
     {60, 120, 200}, 85, 140},
    {13, "CRABBO", "CRABBO", "CRAB", "蟹老大", "a wide red crab with two giant claws, eyes on stalks and a tiny golden crown",
     "grumpy boss of the beach, snaps his claws, all bluster", Species::Crab, Hair::None, Headwear::None,
     Prop::None, {230, 60, 50}, {230, 60, 50}, {230, 60, 50}, {250, 200, 170}, {250, 200, 50}, {30, 30, 30}, 20,
     160},
    {14, "DRACO", "DRACO", "DRAC", "小龍德拉科", "a little teal dragon standing up, cream belly, small wings, stubby horns",
     "brave show-off, puffs smoke, wants to be the strongest", Species::Dragon, Hair::None, Headwear::None,
     Prop::None, {40, 170, 160}, {40, 170, 160}, {40, 170, 160}, {250, 235, 180}, {250, 200, 60},
     {250, 120, 30}, 50, 170},
    {15, "KING VARSK", "KING VARSK", "VARS", "瓦斯克王", "a sorcerer king in a deep purple cloak with stars, white beard, golden crown and a crystal staff",
     "grand and theatrical, the final opponent, secretly enjoys losing to a good player", Species::Human,
     Hair::Beard, Headwear::Crown, Prop::Staff, {240, 200, 175}, {235, 235, 240}, {90, 40, 140}, {40, 30, 80},
     {250, 200, 50}, {130, 60, 200}, 5, 120},
    {16, "LULU", "LULU", "LULU", "露露", "the hero: a cheerful girl with pink-red twin tails, a red hooded cape over a white dress, red boots",
     "bright, brave and a little clumsy; cheers when a chain goes off", Species::Human, Hair::TwinTails,
     Headwear::Hood, Prop::None, {252, 210, 180}, {250, 130, 160}, {215, 35, 50}, {255, 250, 240},
     {250, 200, 50}, {180, 60, 80}, 80, 175},
    {17, "PIPI", "PIPI", "PIPI", "皮皮", "a small round peach-coloured puff with a green leaf sprout on its head and tiny feet",
     "the mascot; says 'pi!' and bounces", Species::Mascot, Hair::None, Headwear::Sprout, Prop::None,
     {255, 190, 150}, {255, 190, 150}, {255, 190, 150}, {255, 230, 210}, {90, 190, 60}, {40, 30, 40}, 99, 200},
};
// clang-format on

inline constexpr int kOpponents = 16;
inline constexpr int kPlayer = 16;
inline constexpr int kMascot = 17;

// The cast roll's twenty rows: "CAST", the player, the sixteen opponents in stage order, a line
// for the blobs themselves (shown without a figure), and the mascot last.
inline constexpr std::string_view kCastRollBlobs = "THE ZAVO BLOBS";
constexpr std::string_view CastRollName(int row) {
  if (row == 0) return "CAST";
  if (row == 1) return kMembers[kPlayer].name;
  if (row >= 2 && row <= 17) return kMembers[row - 2].name;
  if (row == 18) return kCastRollBlobs;
  if (row == 19) return kMembers[kMascot].name;
  return "";
}

}  // namespace zavo::cast
