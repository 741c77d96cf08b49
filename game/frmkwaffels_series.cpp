// Exercises, answers and points on the main screen.
#include "game/frmkwaffels.h"

void frmKwaffels::connectSeriesHandlers() {}
