// SPDX-License-Identifier: MIT
// The 40 puzzles of the rotation, in slot order.
#include "catalogue.h"

namespace game {

// slot  letters  text (leading spaces place the words on the board)
const Puzzle catalogue[41] = {
    {0, 0, ""},
    {1, 18, "LOCK STOCK AND BARREL"},
    {2, 11, "           FLABBERGAST"},
    {3, 13, "  TO BE OR  NOT TO BE"},
    {4, 11, "           HUCKLEBERRY"},
    {5, 12, "  RAZZLE     DAZZLE"},
    {6, 14, "  BACKSEAT    DRIVER"},
    {7, 9, "            BACKWOODS"},
    {8, 16, "  WAKE UP  SLEEPY HEAD"},
    {9, 8, "            KANGAROO"},
    {10, 10, "           FOURSQUARE"},
    {11, 9, "           TOP SECRET"},
    {12, 11, "           NEANDERTHAL"},
    {13, 23, "  THE COW  JUMPED OVER THE MOON"},
    {14, 10, "           CHALKBOARD"},
    {15, 21, "ALL IS WELLTHAT ENDS    WELL"},
    {16, 9, "            EARTHWORM"},
    {17, 12, "  CREEPY     CRAWLY"},
    {18, 22, "IN ONE EAR   AND OUT   THE OTHER"},
    {19, 11, "           NICKELODEON"},
    {20, 19, " GOOD NEWS   TRAVELS     FAST"},
    {21, 7, "             HOGWASH"},
    {22, 9, "            MAYFLOWER"},
    {23, 8, "            TRUE LOVE"},
    {24, 8, "            BLIZZARD"},
    {25, 23, "  ACCIDENT  WAITING TO   HAPPEN"},
    {26, 10, "           CHIMPANZEE"},
    {27, 8, "            EAGLE EYE"},
    {28, 18, "  IF YOU     GOT IT    FLAUNT IT"},
    {29, 19, " GIVE AN   INCH  TAKE   A MILE"},
    {30, 9, "            BAMBOOZLE"},
    {31, 10, "           DICTIONARY"},
    {32, 27, " MAY YOUR  TROUBLES BELITTLE ONES"},
    {33, 15, " JEEPERS    CREEPERS"},
    {34, 10, "           TOMFOOLERY"},
    {35, 9, "            BIRDHOUSE"},
    {36, 20, " PRACTICE    MAKES     PERFECT"},
    {37, 11, "           ABRACADABRA"},
    {38, 8, "            PEEKABOO"},
    {39, 10, "           SWEETHEART"},
    {40, 25, "THIS IS THEEND OF THE  DEMO GAME"},
};

}  // namespace game
