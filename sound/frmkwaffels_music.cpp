// The music icons and the tune panel of the main screen.
#include "game/frmkwaffels.h"

void frmKwaffels::connectMusicHandlers() {}
