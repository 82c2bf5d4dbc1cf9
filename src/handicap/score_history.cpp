#include "handicap/score_history.h"
