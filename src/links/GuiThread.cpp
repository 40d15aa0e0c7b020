#include "GuiThread.h"
