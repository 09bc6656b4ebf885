// PYTHON: the heavier serpent. Harder bites on slower steps, a shorter lunge,
// and out of the slither a rising fang (button 6).
#include "fighters/roster.h"
#include "fighters/serpent.h"
#include "poses_gen.h"

// Gives the python its serpent numbers and builds its fighter from the shared serpent move set,
// poses, specials and per-frame code. The shared serpent code reads these numbers back through
// SerpentNumbersOf, which picks them when the fighter's id equals kPythonNumbers.characterId. Both
// characterId fields here must therefore stay equal.
const SerpentNumbers kPythonNumbers = {
    .characterId = 11,
    .stand = {15, 20, 35, 14, 24, 28},
    .crouch = {12, 20, 20, 10, 16, 26},
    .jump = {12, 18, 17, 16, 21, 45},
    .crouch3Second = 20,
    .jump3Second = 17,
    .tailLash = 26,
    .bite = {46, 35, 24},
    .biteStep = {100, 70, 40},
    .bitePush = 150,
    .biteStun = 380,
    .biteSound = "snake5.wav",
    .slitherSpeed = 0.8,
    .slitherStart = 50,
    .slitherLoop = 60,
    .unslitherStep = 45,
    .slitherSound = "snake1.wav",
    .slitherChainButton = 6,
    .slitherChainStep = 121,
    .lungeSpeed = 0.9,
    .lungeStep = 70,
    .flyingBite = 36,
    .flyingSound = "snake3.wav",
};

namespace {

namespace pose = pose_gen::snakey;

// Built once from kPythonNumbers, which is defined earlier in this file and so is ready first. The
// tables in kMoves read its stats by button: for example, stand 6 takes stand[5] = 28.
const std::array<MoveDef, kSerpentMoveCount> kMoves = SerpentMoves(kPythonNumbers);

} // namespace

// moves points into kMoves with count kSerpentMoveCount. There is no adjust hook, and every other
// hook is the shared serpent code.
const FighterDef kPythonFighter = {
    .characterId = 11,
    .physics = {0.34, 0.0023, 2.1, 0.00021, 0, 0.0029, 0.88},
    .caps = {-1, -1, 0.5},
    .slowRiseWhileUpHeld = false,
    .poses = SerpentPoses(pose::kPythonStand, pose::kPythonSway, pose::kPythonShift),
    .moves = kMoves.data(),
    .moveCount = kSerpentMoveCount,
    .specials = SerpentSpecials,
    .perFrame = SerpentPerFrame,
    .computerSpecials = SerpentComputerSpecials,
    .computerReach = {.range = 140, .button = 3, .counter = {3, 1}},
};
