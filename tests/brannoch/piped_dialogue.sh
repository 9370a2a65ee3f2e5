#!/bin/sh
# The real program, fed from a pipe: it must not wait for keys, must end with a
# line break and status 0 when the answers run out, and must print exactly the
# dialogue up to that point.
set -eu
program=$1
. "$(dirname "$0")/../bounded_run.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
printf 'Ann Bob\nn\n5 5\n5 5 5 5 5 5 5 5 5 5 5 5\n' | bounded output errors "$program"
expected='BRANNOCH
by Vantreuil
Sparring Program by Dunmarrow (last updated 10/26/2001)
note:the weapon both are using is the longsword with no armor
*the battle is to the death!*

what is player 1'"'"'s name?: 
what is player 2'"'"'s name?: 

try to open character files for these names (y/n) ?: 
*NOTE: combat pools have no upward limits, but anything over 15 is pretty large*
enter the size of the combat pool of Ann: enter the size of the combat pool of Bob: 
*NOTE: all of the following have a maximum rating of 10 (4 being average)*

enter the size of the strength of Ann: enter the size of the strength of Bob: 

enter the size of the toughness of Ann: enter the size of the toughness of Bob: 

enter the size of the endurance of Ann: enter the size of the endurance of Bob: 

enter the size of the health of Ann: enter the size of the health of Bob: 

enter the size of the willpower of Ann: enter the size of the willpower of Bob: 

enter the size of the reflex of Ann: enter the size of the reflex of Bob: 

          press any key to continue

is Ann in a Defensive(1), Neutral(2) or Offensive(3) stance? : 
'
printf '%s' "$expected" > expected
cmp expected output
