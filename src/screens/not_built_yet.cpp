#include "screens/menu_functions.h"

// Menu functions whose screens are still to come return straight to the menu, which redraws.
void BrowseRecords(SharedState&, GolferRecord&) {}
void ChangeRecords(SharedState&, GolferRecord&) {}
void CorrectScores(SharedState&, GolferRecord&) {}
void PrintAllRecords(SharedState&, GolferRecord&) {}
void ViewRecord(SharedState&, GolferRecord&) {}
void FilterData(SharedState&, GolferRecord&) {}
