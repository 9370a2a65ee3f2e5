// The wound rows of the seven swings, attack codes 1 to 7, and the face sub-roll.
// Body parts that two codes share are written out in full under each code, as the
// book has them.
#include <array>

#include "wounds/wound_row.h"

namespace {

// Marks a row whose wound ends the bout. In this file only codes 3, 4, 5 and 6 have such rows;
// codes 1, 2 and 7 have none at any area or level. Every row marked with it also carries a
// follow-up text holding one %s, so whatever prints that follow-up has to supply one string for
// it.
constexpr Effect ends = Effect::endsBout;
// Marks the face rows at level 3 under codes 4 and 5. These are the only rows in this file whose
// text is empty. The words for such a wound are kept in faceSubRollTexts below and picked by the
// sub-roll, so a change to what a level-3 face wound says belongs in that array and not in the
// tables.
constexpr Effect subRoll = Effect::faceSubRoll;
// Used by one row only, code 7's hand at level 4. Its text is the only one in this file with a %d,
// so a number for the fingers lost has to be supplied when that text is printed.
constexpr Effect fingers = Effect::fingerCount;

// One row per line, columns as in the book: areas (part), level, text, blood loss,
// shock, pain, further effect and follow-up.
// clang-format off
// Code 1, Swing at lower legs.
constexpr WoundRow swingAtLowerLegs[] = {
    {{1, 1, "foot"}, 1, "\n(A surface cut to the foot.)", 0, lessW(3), lessW(2)},
    {{1, 1, "foot"}, 2, "\n(Some flesh is cut and the bone is bruised on the foot.)", 1, 3, lessW(3)},
    {{1, 1, "foot"}, 3, "\n(Deep cut to the foot. It hit bone.)", 2, 4, lessW(5)},
    {{1, 1, "foot"}, 4, "\n(Broken foot.)", 5, 6, lessW(6)},
    {{1, 1, "foot"}, 5, "\n(Foot totally destroyed. knocked onto ground.)", 20, 9, lessW(8)},
    {{2, 4, "shin"}, 1, "\n(Hit the shin--Ow ow ow ow dammit ow ow ow ow ow!)", 0, 3, lessW(2)},
    {{2, 4, "shin"}, 2, "\n(Bone chipped on the shin.)", 2, 5, lessW(6)},
    {{2, 4, "shin"}, 3, "\n(Bone chipped on the shin and swept off feet)", 4, 5, lessW(6)},
    {{2, 4, "shin"}, 4, "\n(Broken shin.)", 10, 7, lessW(8)},
    {{2, 4, "shin"}, 5, "\n(Leg destroyed at the shin. Knocked onto ground.)", 25, 9, lessW(10)},
    {{5, 6, "knee"}, 1, "\n(Glancing blow to the knee.)", 1, lessW(5), lessW(3)},
    {{5, 6, "knee"}, 2, "\n(Solid blow to the knee--funny bone effect.)", 2, 5, lessW(5)},
    {{5, 6, "knee"}, 3, "\n(Hit knee--torn ligament or similar wound.)", 5, 8, lessW(8)},
    {{5, 6, "knee"}, 4, "\n(Shattered knee.)", 10, 10, lessW(13)},
    {{5, 6, "knee"}, 5, "\n(Leg torn off at the knee. Knocked down.)", 25, 12, lessW(12)},
};

// Code 2, Swing at upper legs.
constexpr WoundRow swingAtUpperLegs[] = {
    {{1, 2, "knee"}, 1, "\n(Glancing blow to the knee.)", 1, lessW(5), lessW(3)},
    {{1, 2, "knee"}, 2, "\n(Solid blow to the knee--funny bone effect.)", 2, 5, lessW(5)},
    {{1, 2, "knee"}, 3, "\n(Hit knee--torn ligament or similar wound.)", 5, 8, lessW(8)},
    {{1, 2, "knee"}, 4, "\n(Shattered knee.)", 10, 10, lessW(13)},
    {{1, 2, "knee"}, 5, "\n(Leg torn off at the knee. Knocked down.)", 25, 12, lessW(12)},
    {{3, 5, "thigh"}, 1, "\n(Light laceration to the thigh.)", 1, lessW(4), lessW(3)},
    {{3, 5, "thigh"}, 2, "\n(Fairly deep laceration to the thigh, with torn muscle.)", 2, 4, lessW(4)},
    {{3, 5, "thigh"}, 3, "\n(Serious flesh wound including torn tendons to the thigh.)", 4, 5, lessW(6)},
    {{3, 5, "thigh"}, 4, "\n(Very serious cut to the thigh, including a broken femur.)", 10, 10, lessW(10)},
    {{3, 5, "thigh"}, 5, "\n(Compound fracture of femur, knocked down)", 20, 12, lessW(12)},
    {{6, 6, "hip"}, 1, "\n(Small cut, some bleeding to the hip)", 2, lessW(4), lessW(3)},
    {{6, 6, "hip"}, 2, "\n(Fairly deep cut to the hip)", 4, 3, lessW(5)},
    {{6, 6, "hip"}, 3, "\n(Near dislocation and chipping to the hip)", 5, 5, lessW(7)},
    {{6, 6, "hip"}, 4, "\n(Cracked hipbone and dislocation)", 10, 8, lessW(10)},
    {{6, 6, "hip"}, 5, "\n(Weapon stuck, hip broken, knocked down...lots of blood.)", 20, 10, lessW(12)},
};

// Code 3, Horizontal swing.
constexpr WoundRow horizontalSwing[] = {
    {{1, 1, "hip"}, 1, "\n(Small cut, some bleeding to the hip)", 2, lessW(4), lessW(3)},
    {{1, 1, "hip"}, 2, "\n(Fairly deep cut to the hip)", 4, 3, lessW(5)},
    {{1, 1, "hip"}, 3, "\n(Near dislocation and chipping to the hip)", 5, 5, lessW(7)},
    {{1, 1, "hip"}, 4, "\n(Cracked hipbone and dislocation)", 10, 8, lessW(10)},
    {{1, 1, "hip"}, 5, "\n(Weapon stuck, hip broken, knocked down...lots of blood.)", 20, 10, lessW(12)},
    {{2, 2, "lower abs"}, 1, "\n(Light laceration to the lower abs.)", 3, 2, lessW(5)},
    {{2, 2, "lower abs"}, 2, "\n(Fairly deep laceration, including torn muscle to the lower abs.)", 5, 4, lessW(6)},
    {{2, 2, "lower abs"}, 3, "\n(Internal damage equivalent to a hernia on the lower abs.)", 10, 8, lessW(10)},
    {{2, 2, "lower abs"}, 4, "\n(Serious internal damage and bleeding to the lower abs.)", 20, 10, lessW(12)},
    {{2, 2, "lower abs"}, 5, "\n(Total disembowelment at the lower abs. May lose consciousness.)", dash, 1000, 1000, ends, "\n\n%s says:<while coughing blood>...cannot fight any longer..."},
    {{3, 4, "upper abs"}, 1, "\n(Light laceration to the upper abs)", 3, 2, lessW(5)},
    {{3, 4, "upper abs"}, 2, "\n(Fairly deep laceration, including torn muscle to the upper abs.)", 5, 4, lessW(6)},
    {{3, 4, "upper abs"}, 3, "\n(Internal damage equivalent to a hernia on the upper abs.)", 10, 8, lessW(10)},
    {{3, 4, "upper abs"}, 4, "\n(Serious internal damage and bleeding to the upper abs.)", 20, 10, lessW(12)},
    {{3, 4, "upper abs"}, 5, "\n(Total disembowelment at the upper abs. May lose consciousness.)", dash, 1000, 1000, ends, "\n\n%s says:<while coughing blood>...cannot fight any longer..."},
    {{5, 6, "ribcage"}, 1, "\n(Light slash to the ribcage.)", 2, 2, lessW(4)},
    {{5, 6, "ribcage"}, 2, "\n(Long slash to the ribcage.)", 4, 4, lessW(5)},
    {{5, 6, "ribcage"}, 3, "\n(Winded, maybe with a broken rib.)", 5, 9, lessW(7)},
    {{5, 6, "ribcage"}, 4, "\n(Cracked ribs and internal bleeding. May lose consciousness.)", 20, 10, lessW(12)},
    {{5, 6, "ribcage"}, 5, "\n(Weapon lodged into chest at the ribcage. Death is imminent)", dash, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
};

// Code 4, Downward diagonal swing.
constexpr WoundRow downwardDiagonalSwing[] = {
    {{1, 2, "upper arm and shoulder"}, 1, "\n(Small cut, some blood to the upper arm/shoulder.)", 1, lessW(4), lessW(4)},
    {{1, 2, "upper arm and shoulder"}, 2, "\n(Fairly deep cut the upper arm/shoulder.)", 2, 4, lessW(5)},
    {{1, 2, "upper arm and shoulder"}, 3, "\n(Serious flesh wound to the upper arm/shoulder.)", 5, 5, lessW(8)},
    {{1, 2, "upper arm and shoulder"}, 4, "\n(Broken bones, serious bleeding to the upper arm/shoulder.)", 10, 8, lessW(10)},
    {{1, 2, "upper arm and shoulder"}, 5, "\n(Total loss of arm at the upper arm/shoulder.)", 25, 13, lessW(14)},
    {{3, 3, "chest"}, 1, "\n(Light slash across the chest.)", 2, 2, lessW(4)},
    {{3, 3, "chest"}, 2, "\n(Long slash across the chest.)", 4, 4, lessW(5)},
    {{3, 3, "chest"}, 3, "\n(Winded, maybe with a broken rib.)", 5, 8, lessW(7)},
    {{3, 3, "chest"}, 4, "\n(Cracked ribs and internal bleeding. May lose consciousness.)", 20, 10, lessW(12)},
    {{3, 3, "chest"}, 5, "\n(Weapon lodged into chest at the ribcage. Death is imminent)", 50, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{4, 4, "neck"}, 1, "\n(Flesh wound to the neck.)", 3, 4, lessW(5)},
    {{4, 4, "neck"}, 2, "\n(Chipped or cracked vertibrae in the neck.)", 5, 7, lessW(10)},
    {{4, 4, "neck"}, 3, "\n(Crushed or slashed larynx.)", 20, 10, lessW(11)},
    {{4, 4, "neck"}, 4, "\n(Cut jugular, maybe throat too.)", 50, 13, lessW(14)},
    {{4, 4, "neck"}, 5, "\n(Total or near-total decapitation. Instant death.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with dull thud..."},
    {{5, 5, "face"}, 1, "\n(Classic scarring cut across the face.)", 0, lessW(5), 0},
    {{5, 5, "face"}, 2, "\n(Nasty teeth, cheek, or nose slash that will leave long-term effects.)", 5, 8, lessW(8)},
    {{5, 5, "face"}, 3, "", 7, 8, lessW(7), subRoll},
    {{5, 5, "face"}, 4, "\n(Jaw has been shattered, with a concussion.  May lose consciousness.)", 10, 10, lessW(10)},
    {{5, 5, "face"}, 5, "\n(Death.  Destruction of cerebellum.  Really messy.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
    {{6, 6, "upper head"}, 1, "\n(Scalp cut.  After 1d6 exchange blood seeps into eyes: CP reduced by 1/3 until wiped away (giving another full exchange, and so on).)", 5, 3, lessW(4)},
    {{6, 6, "upper head"}, 2, "\n(Dizziness and bleeding.  May lose consciousness.)", 5, 7, lessW(8)},
    {{6, 6, "upper head"}, 3, "\n(Cracked skull.  May lose consciousness.)", 5, 10, lessW(12)},
    {{6, 6, "upper head"}, 4, "\n(Skull is shattered.  Character is unconscious and may not recover (or will have brain damage if he does).)", 15, 1000, 1000, ends, "\n\n%s falls to the ground. Grey matter and blood are all over the place..."},
    {{6, 6, "upper head"}, 5, "\n(Strikes upper head: Real, real messy.  Instant Death.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
};

// Code 5, Downward vertical swing.
constexpr WoundRow downwardVerticalSwing[] = {
    {{1, 3, "upper head"}, 1, "\n(Scalp cut.  After 1d6 exchange blood seeps into eyes: CP reduced by 1/3 until wiped away (giving another full exchange, and so on).)", 5, 3, lessW(4)},
    {{1, 3, "upper head"}, 2, "\n(Dizziness and bleeding.  May lose consciousness.)", 5, 7, lessW(8)},
    {{1, 3, "upper head"}, 3, "\n(Cracked skull.  May lose consciousness.)", 5, 10, lessW(12)},
    {{1, 3, "upper head"}, 4, "\n(Skull is shattered.  Character is unconscious and may not recover (or will have brain damage if he does).)", 15, 1000, 1000, ends, "\n\n%s falls to the ground. Grey matter and blood are all over the place..."},
    {{1, 3, "upper head"}, 5, "\n(Strikes upper head: Real, real messy.  Instant Death.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
    {{4, 4, "face"}, 1, "\n(Classic scarring cut across the face.)", 0, lessW(5), 0},
    {{4, 4, "face"}, 2, "\n(Nasty teeth, cheek, or nose slash that will leave long-term effects.)", 5, 8, lessW(8)},
    {{4, 4, "face"}, 3, "", 7, 8, lessW(7), subRoll},
    {{4, 4, "face"}, 4, "\n(Jaw has been shattered, with a concussion.  May lose consciousness.)", 10, 10, lessW(10)},
    {{4, 4, "face"}, 5, "\n(Death.  Destruction of cerebellum.  Really messy.)", dash, 1000, 1000, ends, "\n\nThe body of %s falls to the ground with a dull thud..."},
    {{5, 6, "shoulder"}, 1, "\n(Small cut, some bleeding on the shoulder.)", 1, lessW(4), lessW(4)},
    {{5, 6, "shoulder"}, 2, "\n(Fairly deep cut to the shoulder.)", 2, 4, lessW(5)},
    {{5, 6, "shoulder"}, 3, "\n(Serious flesh wound to the shoulder.)", 5, 6, lessW(7)},
    {{5, 6, "shoulder"}, 4, "\n(Broken collarbone, serious bleeding.)", 10, 8, lessW(10)},
    {{5, 6, "shoulder"}, 5, "\n(Broken collarbone and ribs, heavy bleeding.)", 25, 10, lessW(11)},
};

// Code 6, Upward swing.
constexpr WoundRow upwardSwing[] = {
    {{1, 3, "inner thigh"}, 1, "\n(Light laceration to the inner thigh.)", 3, lessW(4), lessW(4)},
    {{1, 3, "inner thigh"}, 2, "\n(Fairly deep laceration to the inner thight. Blood loss is pretty serious)", 10, 3, lessW(5)},
    {{1, 3, "inner thigh"}, 3, "\n(Deep cut to the inner thigh, hit bone: Meat!)", 15, 5, lessW(16)},
    {{1, 3, "inner thigh"}, 4, "\n(Some large blood vessels have been hit in the inner thigh: serious bleeding)", 25, 7, lessW(8)},
    {{1, 3, "inner thigh"}, 5, "\n(A major artery in the inner thigh has been severed.  Death is likely)", 35, 7, lessW(10)},
    {{4, 4, "groin"}, 1, "\n(Groin hit--Yup...Sorry)", 10, 9, lessW(9)},
    {{4, 4, "groin"}, 2, "\n(Very painful groin hit. Lots of blood.)", 15, 9, lessW(10)},
    {{4, 4, "groin"}, 3, "\n(Groin surface organs destroyed. May lose consciousness.)", 25, 10, lessW(12)},
    {{4, 4, "groin"}, 4, "\n(Instant loss of consciousness. The damage to the groin is real, real bad.)", 40, 1000, 1000, ends, "\n\n%s cannot fight (or have children) any more..."},
    {{4, 4, "groin"}, 5, "\n(Weapon destroys pelvis and lodges just below the navel.  Death is imminent)", 50, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{5, 5, "abdomen"}, 1, "\n(Light laceration to the abdomen.)", 3, 2, lessW(5)},
    {{5, 5, "abdomen"}, 2, "\n(Fairly deep laceration to the abdomen, including some torn muscle.)", 5, 4, lessW(6)},
    {{5, 5, "abdomen"}, 3, "\n(Internal damage equivalent to a hernia at the abdomen.)", 10, 8, lessW(10)},
    {{5, 5, "abdomen"}, 4, "\n(Serious internal damage and bleeding at the abdomen.)", 20, 10, lessW(12)},
    {{5, 5, "abdomen"}, 5, "\n(Total disembowelment. May lose consciousness.)", 50, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
    {{6, 6, "chest"}, 1, "\n(Light slash across the chest.)", 2, 2, lessW(4)},
    {{6, 6, "chest"}, 2, "\n(Long slash across the chest.)", 4, 4, lessW(5)},
    {{6, 6, "chest"}, 3, "\n(Winded, maybe with a broken rib.)", 5, 8, lessW(7)},
    {{6, 6, "chest"}, 4, "\n(Cracked ribs and internal bleeding. May lose consciousness.)", 20, 10, lessW(12)},
    {{6, 6, "chest"}, 5, "\n(Weapon lodged into chest at the ribcage. Death is imminent)", 50, 1000, 1000, ends, "\n\n%s falls to the ground with a grunt and slips into a coma..."},
};

// Code 7, Swing at arms/hands.
constexpr WoundRow swingAtArmsHands[] = {
    {{1, 1, "hand"}, 1, "\n(Surface graze to the hand. May drop items carried.)", 1, lessW(7), lessW(4)},
    {{1, 1, "hand"}, 2, "\n(Some flesh (like the palm) and bruised bone on the hand hit. May drop items carried.)", 3, 3, lessW(4)},
    {{1, 1, "hand"}, 3, "\n(Broken hand. Instantly drop hand-held items.)", 10, lessW(9), lessW(6)},
    {{1, 1, "hand"}, 4, "\n(Lost %d fingers. Drops any item instantly.)", 12, 8, lessW(9), fingers},
    {{1, 1, "hand"}, 5, "\n(Hand destroyed or cut off.)", 20, 10, lessW(11)},
    {{2, 3, "forearm"}, 1, "\n(Grazed forearm.)", 1, lessW(4), lessW(4)},
    {{2, 3, "forearm"}, 2, "\n(Bone chipped on forearm (May drop hand-held items).)", 5, 5, lessW(7)},
    {{2, 3, "forearm"}, 3, "\n(Bone chipped on forearm (Will drop hand-held items).)", 7, 5, lessW(7)},
    {{2, 3, "forearm"}, 4, "\n(Arm broken, and lots of blood.)", 10, 8, lessW(8)},
    {{2, 3, "forearm"}, 5, "\n(Arm destroyed, perhaps cut off.)", 25, 10, lessW(12)},
    {{4, 4, "elbow"}, 1, "\n(Glancing Blow to the elbow.)", 1, lessW(5), lessW(4)},
    {{4, 4, "elbow"}, 2, "\n(Solid blow to elbow; funny-bone effect.  May drop items in that hand.)", 2, 4, lessW(5)},
    {{4, 4, "elbow"}, 3, "\n(Torn ligament or similar wound to elbow; instantly drop items in that hand)", 5, 6, lessW(6)},
    {{4, 4, "elbow"}, 4, "\n(Elbow shattered.)", 10, 8, lessW(9)},
    {{4, 4, "elbow"}, 5, "\n(Arm torn off at elbow.)", 25, 10, lessW(10)},
    {{5, 6, "shoulder"}, 1, "\n(Small cut, some bleeding to shoulder.)", 1, lessW(4), lessW(4)},
    {{5, 6, "shoulder"}, 2, "\n(Fairly deep cut to shoulder.)", 2, 4, lessW(5)},
    {{5, 6, "shoulder"}, 3, "\n(Serious flesh wound to shoulder.)", 5, 5, lessW(8)},
    {{5, 6, "shoulder"}, 4, "\n(Broken bones, serious bleeding to shoulder.)", 10, 8, lessW(10)},
    {{5, 6, "shoulder"}, 5, "\n(Total loss of limb at shoulder.)", 25, 13, lessW(14)},
};
// clang-format on

// Indexed by the sub-roll s.
constexpr std::array<std::string_view, 8> faceSubRollTexts = {
    "",
    "Lost an eye. Will need to invest in an eye patch if survives fight.",
    "Lost an eye. Will need to invest in an eye patch if survives fight.",
    "Lost the nose. Will furthermore be known as 'the ugly one' if survives fight.",
    "Lost the nose. Will furthermore be known as 'the ugly one' if survives fight.",
    "Lost a whole ear. Hurts really badly.",
    "Lost half an ear. It never will quite be the same again...",
    "",
};

} // namespace

// Returns the whole table for a swing code as a read-only view of a static array, so the span
// stays valid for the life of the program and may be kept. In each of the seven tables the parts'
// area ranges run from 1 to 6 without gap or overlap, and each part has one row for each level
// from 1 to 5. For example, code 3 with area 4 and level 5 lands on the upper abs row that ends
// the bout. Codes 0, negative codes and codes 8 and above give an empty span.
std::span<const WoundRow> swingRows(int attackCode)
{
    // Each code is tied to its table only by this switch. A new swing table stays unreachable
    // until it gets a case here, and its code falls to the default until then.
    switch (attackCode) {
    // Codes 1 and 2 share the knee: its five rows appear in both tables with the same text and
    // figures, at areas 5 to 6 under code 1 and 1 to 2 under code 2. A change to a knee wound
    // therefore has to be made in both tables.
    case 1:
        return swingAtLowerLegs;
    case 2:
        return swingAtUpperLegs;
    // Code 3 repeats code 2's hip rows word for word, moved from area 6 to area 1. Both the lower
    // abs and the upper abs end the bout at level 5, as does the ribcage.
    case 3:
        return horizontalSwing;
    // Code 4 has the most rows, twenty-five, over five parts. Its face and upper head rows match
    // code 5's word for word, and its upper head ends the bout from level 4 upward, just as under
    // code 5.
    case 4:
        return downwardDiagonalSwing;
    case 5:
        return downwardVerticalSwing;
    // Besides the upper head under codes 4 and 5, the groin here is the only part in this file
    // whose level-4 row ends the bout. The groin, abdomen and chest also end it at level 5.
    case 6:
        return upwardSwing;
    // Like codes 1 and 2, code 7 has no row marked ends, so no row of a swing at the arms or hands
    // ends the bout.
    case 7:
        return swingAtArmsHands;
    default:
        // The empty span has size zero, and indexing it or reading front() is undefined. Callers
        // have to check empty() before using the result of an unknown code.
        return {};
    }
}

// Gives the words for a face sub-roll s. Rolls 1 and 2 give the same eye text, 3 and 4 the same
// nose text, and 5 and 6 two different ear texts. Entry 7 lies inside the array but is empty, so
// it and every s outside 1 to 7 give an empty view, and a caller cannot tell these apart. For
// example, s = 4 returns the nose text, while s = 7 and s = 9 both return an empty one.
std::string_view faceSubRollText(int s)
{
    // The size is cast to int so the test stays in signed arithmetic. A negative s is rejected
    // here and never reaches the size_t cast below, where it would wrap to a huge index.
    if (s < 1 || s >= static_cast<int>(faceSubRollTexts.size())) {
        // A default string_view has a null data pointer, unlike the empty entries at 0 and 7,
        // which point at a literal. It must not be handed to code that expects a terminated C
        // string.
        return {};
    }
    // Reached only with s from 1 to 7, so the index is in range. The view points at a string
    // literal, so it stays valid after the call.
    return faceSubRollTexts[static_cast<std::size_t>(s)];
}
