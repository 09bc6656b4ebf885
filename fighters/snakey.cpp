// SNAKEY: the quicker, smaller serpent. Fast slither, a long flat flying bite,
// and out of the slither a low kick (button 3).
#include "fighters/roster.h"
#include "fighters/serpent.h"
#include "poses_gen.h"

// These numbers are defined outside the anonymous namespace because serpent.h declares them
// extern. SerpentMoves reads them to build the move table. The bite arrays run by strength 3 / 2 /
// 1: strength 3 deals 38 with a step length of 80, so its strike step lasts 120.
const SerpentNumbers kSnakeyNumbers = {
    .characterId = 10,
    .stand = {13, 17, 30, 12, 21, 24},
    .crouch = {10, 17, 15, 10, 14, 21},
    .jump = {10, 14, 14, 13, 18, 40},
    .crouch3Second = 15,
    .jump3Second = 12,
    .tailLash = 22,
    .bite = {38, 34, 20},
    .biteStep = {80, 60, 40},
    .bitePush = 170,
    .biteStun = 350,
    .biteSound = "snake4.wav",
    .slitherSpeed = 1.0,
    .slitherStart = 40,
    .slitherLoop = 50,
    .unslitherStep = 35,
    .slitherSound = "snake3.wav",
    .slitherChainButton = 3,
    .slitherChainStep = 162,
    .lungeSpeed = 1.3,
    .lungeStep = 50,
    .flyingBite = 32,
    .flyingSound = "snake2.wav",
};

namespace {

namespace pose = pose_gen::snakey;

// The table is built from kSnakeyNumbers, which is defined earlier in this same file and so is
// initialized before this line runs.
const std::array<MoveDef, kSerpentMoveCount> kMoves = SerpentMoves(kSnakeyNumbers);

} // namespace

// moves points into kMoves, which lives for the whole program. perFrame is set because the
// serpents' slither and lunge are driven by SerpentPerFrame while they run.
const FighterDef kSnakeyFighter = {
    .characterId = 10,
    .physics = {0.37, 0.0027, 2.2, 0.00012, 0, 0.004, 1.02},
    .caps = {0.29, 0.28, 0.52},
    .slowRiseWhileUpHeld = false,
    .poses = SerpentPoses(pose::kStand, pose::kSway, pose::kShift),
    .moves = kMoves.data(),
    .moveCount = kSerpentMoveCount,
    .specials = SerpentSpecials,
    .perFrame = SerpentPerFrame,
    .computerSpecials = SerpentComputerSpecials,
    .computerReach = {.range = 120, .button = 6, .counter = {6, 3}},
};
