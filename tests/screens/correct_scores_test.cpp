#include "screens/correct_scores.h"
