// The wound rows of the seven thrusts, attack codes 8 to 14, and of the pommel strike
// at the head, code 16, with the words that name the pommel's target. Body parts that
// two codes share are written out in full under each code, as the book has them.
#include <array>

#include "wounds/wound_row.h"

namespace {

// Marks a row whose wound ends the bout. Here only codes 10 to 13 have such rows; codes 8, 9, 14
// and the pommel strike have none. Each marked row carries a follow-up text with one %s. Code 13's
// face and brain row ends the bout from level 4, and code 10's groin is the only other part in
// this file whose level-4 row does so.
constexpr Effect ends = Effect::endsBout;
// Used by one row only, the pommel strike's face at level 3. That row's text already states the
// halving and contains the one-half sign, a non-ASCII character; the pool itself is changed by
// whatever acts on this effect.
constexpr Effect halves = Effect::halvesPool;

// One row per line, columns as in the book: areas (part), level, text, blood loss,
// shock, pain, further effect and follow-up.
// clang-format off
// Code 8, Thrust at lower legs.
constexpr WoundRow thrustAtLowerLegs[] = {
    {{1, 1, "foot"}, 1, "\n(Surface wound to the foot.)", 0, lessW(4), lessW(4)},
    {{1, 1, "foot"}, 2, "\n(Hit some flesh and bruised bone on the foot.)", 1, 3, lessW(5)},
    {{1, 1, "foot"}, 3, "\n(Sunk deep into the foot. May fall down.)", 2, 4, lessW(6)},
    {{1, 1, "foot"}, 4, "\n(Hit ankle bones. Most likely will fall down)", 5, 7, lessW(7)},
    {{1, 1, "foot"}, 5, "\n(Hit ankle bones hard. Will fall down.)", 7, 7, lessW(7)},
    {{2, 4, "shin"}, 1, "\n(Ow...ow ow ow dammit ow ow ow ow ow![hit shin])", 0, lessW(4), lessW(4)},
    {{2, 4, "shin"}, 2, "\n(Bone chipped on the shin. May be knocked down.)", 2, 5, lessW(6)},
    {{2, 4, "shin"}, 3, "\n(Bone chipped on the shin. Will be swept off your feet.)", 4, 5, lessW(6)},
    {{2, 4, "shin"}, 4, "\n(Totally passes through shin, hindering movement and may be knocked down.)", 5, 5, lessW(6)},
    {{2, 4, "shin"}, 5, "\n(Totally passes through shin, hindering movement and damaging bone. Instantly knocked down.)", 8, 7, lessW(8)},
    {{5, 5, "knee"}, 1, "\n(Glancing blow to knee.)", 1, 5, lessW(4)},
    {{5, 5, "knee"}, 2, "\n(Solid blow to the knee. Funny bone effect.)", 2, 4, lessW(5)},
    {{5, 5, "knee"}, 3, "\n(Torn ligament or similar wound in the knee. May be knocked down.)", 5, 6, lessW(6)},
    {{5, 5, "knee"}, 4, "\n(Dislocated or otherwise jacked up knee. Will most likely be knocked down.)", 7, 7, lessW(8)},
    {{5, 5, "knee"}, 5, "\n(Shattered knee. Very very very likely that they are being knocked down.)", 10, 9, lessW(11)},
    {{6, 6, "between the legs"}, anyLevel, "passed between legs and didnt hit anything...sorry", 0, 0, 0},
};

// Code 9, Thrust at upper legs.
constexpr WoundRow thrustAtUpperLegs[] = {
    {{1, 1, "knee"}, 1, "\n(Glancing blow to knee.)", 1, lessW(5), lessW(4)},
    {{1, 1, "knee"}, 2, "\n(Solid blow to the knee. Funny bone effect.)", 2, 4, lessW(5)},
    {{1, 1, "knee"}, 3, "\n(Torn ligament or similar wound in the knee. May be knocked down.)", 5, 6, lessW(6)},
    {{1, 1, "knee"}, 4, "\n(Dislocated or otherwise jacked up knee. Will most likely be knocked down.)", 7, 7, lessW(8)},
    {{1, 1, "knee"}, 5, "\n(Shattered knee. Very very very likely that they are being knocked down.)", 10, 9, lessW(11)},
    {{2, 5, "thigh"}, 1, "\n(Light laceration to the thigh.)", 1, lessW(4), lessW(4)},
    {{2, 5, "thigh"}, 2, "\n(Fairly deep puncture, including torn muscle in the thigh. Might be knocked down.)", 2, 3, lessW(4)},
    {{2, 5, "thigh"}, 3, "\n(Serious flesh wound, including torn tendons in the thigh. May be knocked down.)", 3, 5, lessW(5)},
    {{2, 5, "thigh"}, 4, "\n(Serious damage and bleeding in the thigh, including some bone damage. Good chance of being knocked down.)", 7, 5, lessW(6)},
    {{2, 5, "thigh"}, 5, "\n(Serious damage and very serious bleeding (hit blood vessel) in the thigh, including some bone damage. Very good chance of being knocked down.)", 15, 5, lessW(7)},
    {{6, 6, "hip"}, 1, "\n(Small cut, some blood to the hip.)", 2, lessW(4), lessW(4)},
    {{6, 6, "hip"}, 2, "\n(Fairly deep puncture in the hip.)", 4, 3, lessW(5)},
    {{6, 6, "hip"}, 3, "\n(Near dislocation and chipping at the hip.)", 5, 5, lessW(9)},
    {{6, 6, "hip"}, 4, "\n(Cracked hipbone and dislocation. Good chance of being knocked down.)", 10, 8, lessW(10)},
    {{6, 6, "hip"}, 5, "\n(Weapon stuck in hip. Lots of blood and knocked down.)", 20, 10, lessW(12)},
};

// Code 10, Thrust at pelvic region.
constexpr WoundRow thrustAtPelvicRegion[] = {
    {{1, 2, "hip"}, 1, "\n(Small cut, some blood to the hip.)", 2, lessW(4), lessW(4)},
    {{1, 2, "hip"}, 2, "\n(Fairly deep puncture in the hip.)", 4, 3, lessW(5)},
    {{1, 2, "hip"}, 3, "\n(Near dislocation and chipping at the hip.)", 5, 5, lessW(9)},
    {{1, 2, "hip"}, 4, "\n(Cracked hipbone and dislocation. Good chance of being knocked down.)", 10, 8, lessW(10)},
    {{1, 2, "hip"}, 5, "\n(Weapon stuck in hip. Lots of blood and knocked down.)", 20, 10, lessW(12)},
    {{3, 4, "groin"}, 1, "\n(Genitals are hit. Extreme pain.)", 10, 7, lessW(9)},
    {{3, 4, "groin"}, 2, "\n(Genitals are hit pretty badly--lots of blood and extreme pain.)", 15, 8, lessW(10)},
    {{3, 4, "groin"}, 3, "\n(Shish-kabobed the groin.  May lose consciousness.)", 20, 10, lessW(15)},
    {{3, 4, "groin"}, 4, "\n(Hit the groin. Instant loss of consciousness.  The damage is real, real bad.)", 25, 1000, 1000, ends, "\n\n%s cannot fight (or have children) any more..."},
    {{3, 4, "groin"}, 5, "\n(Serious damage to internal organs and heavy bleeding.  May lose consciousness.)", 30, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{5, 6, "lower abdomen"}, 1, "\n(Light laceration, no puncture to the lower abdomen.)", 1, 3, lessW(4)},
    {{5, 6, "lower abdomen"}, 2, "\n(Internal damage equivalent to a hernia in the lower abdomen.)", 10, 4, lessW(6)},
    {{5, 6, "lower abdomen"}, 3, "\n(Belly wound-internal bleeding is going to be a problem.)", 15, 7, lessW(9)},
    {{5, 6, "lower abdomen"}, 4, "\n(Serious internal damage and bleeding in the lower abdomen.  Some internal organs are in trouble.)", 25, 10, lessW(12)},
    {{5, 6, "lower abdomen"}, 5, "\n(Serious damage to internal organs and heavy bleeding.  May lose consciousness.)", 35, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
};

// Code 11, Thrust at belly.
constexpr WoundRow thrustAtBelly[] = {
    {{1, 5, "lower abdomen"}, 1, "\n(Light laceration, no puncture to the lower abdomen.)", 1, 3, lessW(4)},
    {{1, 5, "lower abdomen"}, 2, "\n(Internal damage equivalent to a hernia in the lower abdomen.)", 10, 4, lessW(6)},
    {{1, 5, "lower abdomen"}, 3, "\n(Belly wound-internal bleeding is going to be a problem.)", 15, 7, lessW(9)},
    {{1, 5, "lower abdomen"}, 4, "\n(Serious internal damage and bleeding in the lower abdomen.  Some internal organs are in trouble.)", 25, 10, lessW(12)},
    {{1, 5, "lower abdomen"}, 5, "\n(Serious damage to internal organs and heavy bleeding.  May lose consciousness.)", 35, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{6, 6, "body"}, anyLevel, "Pierced body without hitting any major organs, mostly just flesh and muscle.  It hurts and bleeds, but probably isn't fatal.", 5, 5, lessW(6)},
};

// Code 12, Thrust at chest.
constexpr WoundRow thrustAtChest[] = {
    {{1, 2, "upper abdomen"}, 1, "\n(Light laceration, no puncture to the upper abdomen.)", 2, 3, lessW(4)},
    {{1, 2, "upper abdomen"}, 2, "\n(Internal damage equivalent to a hernia to the upper abdomen.)", 15, 5, lessW(6)},
    {{1, 2, "upper abdomen"}, 3, "\n(Belly wound-internal bleeding is going to be a problem.)", 20, 8, lessW(10)},
    {{1, 2, "upper abdomen"}, 4, "\n(More serious internal damage and bleeding.  Some internal organs (diaphragm or liver) are in trouble.)", 25, 13, lessW(15)},
    {{1, 2, "upper abdomen"}, 5, "\n(Serious damage to internal organs (heart or lungs) and heavy bleeding.  May lose consciousness)", 40, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{3, 6, "chest"}, 1, "\n(Hit in the chest: Just muscle-no organs yet, as attack is stopped short by bone.)", 3, lessW(9), lessW(5)},
    {{3, 6, "chest"}, 2, "\n(Hit in the chest: fairly deep puncture, including torn muscle.)", 7, 4, lessW(6)},
    {{3, 6, "chest"}, 3, "\n(Deep, but survivable; wound hits deep, but misses any major organs.)", 15, 7, lessW(8)},
    {{3, 6, "chest"}, 4, "\n(Punctured lung, with serious internal bleeding; death from drowning is very likely.)", 40, 13, lessW(13)},
    {{3, 6, "chest"}, 5, "\n(Pierced heart. Death is nearly instantaneous)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
};

// Code 13, Thrust at head.
constexpr WoundRow thrustAtHead[] = {
    {{1, 2, "collarbone and throat"}, 1, "\n(Right below the collarbone; hurts, but not fatal.)", 5, 4, lessW(5)},
    {{1, 2, "collarbone and throat"}, 2, "\n(Right above the collarbone.)", 10, 7, lessW(6)},
    {{1, 2, "collarbone and throat"}, 3, "\n(Pierced the throat, missing the jugular; still very nasty.)", 25, 13, lessW(15)},
    {{1, 2, "collarbone and throat"}, 4, "\n(Pierced the throat, destroying the larynx and jugular.)", 45, 20, lessW(20)},
    {{1, 2, "collarbone and throat"}, 5, "\n(Weapon pierces throat and punctures the cerebellum or lower brain.  Death is instantaneous.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
    {{3, 6, "face and brain"}, 1, "\n(Grazed cheek or temple.  May lose consciousness )", 1, lessW(7), lessW(4)},
    {{3, 6, "face and brain"}, 2, "\n(As a graze, only deeper.  The skull is still unbroken; may lose consciousness )", 5, 6, lessW(6)},
    {{3, 6, "face and brain"}, 3, "\n(Pierces part of face, missing the brain, but still causing significant damage)", 15, 10, lessW(9)},
    {{3, 6, "face and brain"}, 4, "\n(Part of brain destroyed-permanent mental damage results. Unconscious.)", 40, 13, lessW(13), ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{3, 6, "face and brain"}, 5, "\n(Pierced brain. Death is nearly instantaneous, coming from massive brain damage and hemorrhaging.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
};

// Code 14, Thrust at arms.
constexpr WoundRow thrustAtArms[] = {
    {{1, 1, "hand and wrist"}, 1, "\n(Surface graze.  May drop anything held in hand.)", 0, lessW(6), lessW(5)},
    {{1, 1, "hand and wrist"}, 2, "\n(Some flesh (like the palm) and bruised bone.  May drop anything held in the hand.)", 1, 3, lessW(4)},
    {{1, 1, "hand and wrist"}, 3, "\n(Pierced hand totally.  May drop hand-held items.)", 5, 9, lessW(6)},
    {{1, 1, "hand and wrist"}, 4, "\n(Hit wrist bones (instantly drop whatever may be held in that hand).)", 10, 7, lessW(9)},
    {{1, 1, "hand and wrist"}, 5, "\n(Hit wrist bones and destroyed an artery or vein (instantly drop whatever may be held in that hand).)", 20, 8, lessW(9)},
    {{2, 3, "forearm"}, 1, "\n(Grazed forearm.)", 1, lessW(5), lessW(4)},
    {{2, 3, "forearm"}, 2, "\n(Bone chipped in forearm (May drop hand-held items).)", 4, 5, lessW(6)},
    {{2, 3, "forearm"}, 3, "\n(Bone chipped in forearm (Will drop hand-held items).)", 5, 5, lessW(6)},
    {{2, 3, "forearm"}, 4, "\n(Totally passes through forearm, causing great blood loss and forcing any item to be dropped.)", 10, 7, lessW(8)},
    {{2, 3, "forearm"}, 5, "\n(Totally passes through forearm, causing bone damage, great blood loss and forcing any item to be dropped.)", 15, 8, lessW(9)},
    {{4, 4, "elbow"}, 1, "\n(Glancing blow to elbow.)", 1, lessW(6), lessW(5)},
    {{4, 4, "elbow"}, 2, "\n(Solid blow to elbow; funny-bone effect.  May drop items in that hand.)", 2, 4, lessW(6)},
    {{4, 4, "elbow"}, 3, "\n(Torn ligament or similar wound in elbow; instantly drop items in that hand)", 5, 6, lessW(7)},
    {{4, 4, "elbow"}, 4, "\n(Dislocated or otherwise jacked up elbow.  Use of arm temporarily lost.)", 10, 8, lessW(9)},
    {{4, 4, "elbow"}, 5, "\n(Shattered elbow.  Arm now useless.)", 15, 9, lessW(11)},
    {{5, 6, "upper arm"}, 1, "\n(Light laceration to upper arm.)", 1, lessW(4), lessW(4)},
    {{5, 6, "upper arm"}, 2, "\n(Deeper puncture, including torn muscle to the upper arm.)", 2, 3, lessW(5)},
    {{5, 6, "upper arm"}, 3, "\n(Serious flesh wound, including torn tendons to the upper arm.)", 3, 5, lessW(6)},
    {{5, 6, "upper arm"}, 4, "\n(Serious damage and bleeding to the upper arm, including some bone damage.)", 7, 6, lessW(7)},
    {{5, 6, "upper arm"}, 5, "\n(Very serious bleeding (a blood vessel was hit) and damage to the upper arm, including some bone damage.)", 15, 7, lessW(8)},
};

// Code 16, pommel strike at the head, by pommel level (the wound level less 2).
// The wound level is capped at 5 before it is lowered, so pommel levels 4 and 5
// never occur and the book's rows for them are left out.
constexpr WoundRow pommelStrikeAtHead[] = {
    {{1, 1, "neck"}, 1, "\n(Glancing blow, crick in neck remains.)", 0, 4, lessW(5)},
    {{1, 1, "neck"}, 2, "\n(Damage to throat and air tracts.)", 0, 7, lessW(9)},
    {{1, 1, "neck"}, 3, "\n(Crushed larynx.  May lose consciousness or suffocate.)", 5, 10, lessW(12)},
    {{2, 4, "face"}, 1, "\n(Gonna leave a shiner...May lose consciousness.)", 0, lessW(5), 0},
    {{2, 4, "face"}, 2, "\n(Broken nose or lost teeth (or both).  May lose consciousness.)", 2, 8, lessW(6)},
    {{2, 4, "face"}, 3, "\n(Bones near eye are smashed; eye is considered lost.  Lost ½ of current pool.)", 5, 10, lessW(7), halves},
    {{5, 6, "head"}, 1, "\n(Glancing blow, some dizziness, may lose consciousness .)", 0, lessW(8), lessW(5)},
    {{5, 6, "head"}, 2, "\n(Concussion.  May lose consciousness.)", 5, 8, lessW(8)},
    {{5, 6, "head"}, 3, "\n(Cracked skull.  May lose consciousness.)", 5, 10, lessW(12)},
};
// clang-format on

// Indexed by area: the neck (1) and area 7 leave the line without a word.
constexpr std::array<std::string_view, 8> pommelAreaWords = {
    "", "", "face!\n", "face!\n", "face!\n", "head!\n", "head!\n", "",
};

} // namespace

// Returns the table for a thrust code, or the pommel table, as a read-only view of a static array
// that stays valid for the life of the program. In every table here the area ranges run from 1 to
// 6 without gap or overlap. At area 6, codes 8 and 11 each have a single row whose level is
// anyLevel instead of five rows. For example, code 11 with area 6 gives the body row, and code 11
// with area 3 and level 5 gives the lower abdomen row that ends the bout.
std::span<const WoundRow> thrustRows(int attackCode)
{
    // Any code not listed, including swing codes 1 to 7, falls to the default. The pommelStrike
    // label must differ from 8 to 14, since a repeated case value would not compile.
    switch (attackCode) {
    // Codes 8 and 9 share the knee, and codes 9 and 10 share the hip. The hip rows match word for
    // word, at area 6 under code 9 and at areas 1 to 2 under code 10, so a change to them has to
    // be made under both codes.
    case 8:
        return thrustAtLowerLegs;
    case 9:
        return thrustAtUpperLegs;
    case 10:
        return thrustAtPelvicRegion;
    // Code 10's lower abdomen rows reappear under code 11 over areas 1 to 5, so a change to them
    // also belongs in both tables.
    case 11:
        return thrustAtBelly;
    case 12:
        return thrustAtChest;
    // Codes 12 and 13 each have only two parts, and both parts end the bout at level 5.
    case 13:
        return thrustAtHead;
    // Like codes 8 and 9, code 14 has no row marked ends, so no row of a thrust at the arms ends
    // the bout.
    case 14:
        return thrustAtArms;
    // The pommel table has three parts, the neck, face and head, at areas 1, 2 to 4 and 5 to 6,
    // and rows only for levels 1 to 3. pommelAreaWord below names the same area ranges, so the two
    // have to be kept in step if the ranges change.
    case pommelStrike:
        return pommelStrikeAtHead;
    // As with swingRows, the empty span has size zero, and callers have to check it before
    // indexing.
    default:
        return {};
    }
}

// Gives the word printed for the area a pommel strike lands on: the face word for areas 2 to 4 and
// the head word for 5 and 6, each ending in its own newline, matching the pommel table's part
// ranges. Areas 1 and 7 return an empty text from the array, while 0, negatives and 8 and above
// return an empty view from the guard. For example, area 4 gives the face word and area 1 gives
// nothing.
std::string_view pommelAreaWord(int area)
{
    // Comparing against the size cast to int keeps the test signed, so a negative area is rejected
    // before the size_t cast below could wrap it.
    if (area < 1 || area >= static_cast<int>(pommelAreaWords.size())) {
        // A default string_view has a null data pointer, unlike the empty entries at 0, 1 and 7,
        // which point at a literal.
        return {};
    }
    // Reached only with an area from 1 to 7. The view points at a string literal, so it outlives
    // the call.
    return pommelAreaWords[static_cast<std::size_t>(area)];
}
