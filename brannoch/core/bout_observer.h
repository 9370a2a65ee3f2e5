// A watcher of bouts: the rules tell it what happens in a bout, as it happens, so that
// whoever plays bouts for their figures counts what the rules did instead of working
// it out again. The game itself sets no watcher.
#pragma once

// How a bout came to its end.
enum class BoutEnd {
    wound,   // a wound row that ends the bout
    coma,    // blood loss left a fighter at health 0
    draw,    // no die could be rolled again in the bout
    counter, // a won counter drew one of its unfinished moves (grapple, disarm)
};

class BoutObserver {
  public:
    virtual ~BoutObserver() = default;

    // A pass of declarations begins.
    virtual void passBegins() = 0;
    // victim has taken a wound of the level the wound line shows (before any cap),
    // from an attack with attackCode; a hit of level 0 or below is a wound too.
    virtual void wounded(int victim, int attackCode, int level) = 0;
    // fighter's record gained a death: by a wound, or by a coma.
    virtual void fell(int fighter, bool coma) = 0;
    // The rules have just declared the bout over.
    virtual void boutEnds(BoutEnd how) = 0;
};
