#include "screens/add_scores.h"

// Still to come.
void AddScores(SharedState&) {}
