#include "screens/correct_scores.h"

// Still to come: returns straight to the menu, which redraws.
void CorrectScores(SharedState&) {}
